/*
 * Holds one non-owning pointer to the installed services; Current() falls back to the shared
 * defaults while that pointer is null.
 */
#include "app/StartupServices.h"

#include "app/DefaultStartupServices.h"

namespace Quillora {

namespace {
StartupServices* installed = nullptr;
}

StartupServices& StartupServices::Current() { return installed ? *installed : DefaultStartupServices::Shared(); }
void StartupServices::Install(StartupServices* services) { installed = services; }
bool StartupServices::Installed() { return installed != nullptr; }

}  // namespace Quillora
