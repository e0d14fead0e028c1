/*
 * Holds one unowned pointer to the installed home services; while it is null, Current falls back
 * to the shared defaults.
 */
#include "home/HomeServices.h"

#include "home/DefaultHomeServices.h"

namespace Quillora::Home {

namespace {
HomeServices* installed = nullptr;
}

HomeServices& HomeServices::Current() { return installed ? *installed : DefaultHomeServices::Shared(); }
void HomeServices::Install(HomeServices* services) { installed = services; }
bool HomeServices::Installed() { return installed != nullptr; }

}  // namespace Quillora::Home
