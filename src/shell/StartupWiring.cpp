#include "shell/StartupWiring.h"

#include "app/LocalizationManager.h"
#include "app/StartupServices.h"
#include "cache/AssetCache.h"
#include "home/HomeEnergyPanel.h"
#include "net/ErrorReporting.h"
#include "shell/ShellStartupServices.h"

namespace Quillora {

void InstallStartupWiring() {
    // A test may have installed its own (derived from these) first.
    if (!StartupServices::Installed()) StartupServices::Install(&ShellStartupServices::Shared());
    Localization::LocalizationManager::SetDownloadedDictionarySource(
        [](const std::string& key) -> std::optional<std::map<std::string, std::string>> {
            if (!Helpers::AssetCache::Instance) return std::nullopt;
            return Helpers::AssetCache::Instance->GetDictionaryForJSON(key);
        });
    if (!Helpers::AssetCache::errorReporter)
        Helpers::AssetCache::errorReporter = [](const std::string& msg) { Api::ErrorReporting::Send(msg); };
    Home::HomeEnergyPanel::InstallRefresher();
}

}  // namespace Quillora
