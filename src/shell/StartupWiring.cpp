#include "shell/StartupWiring.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/LocalizationManager.h"
#include "cache/AssetCache.h"
#include "home/HomeEnergyPanel.h"
#include "net/ErrorReporting.h"

namespace Quillora {

void InstallStartupWiring() {
    auto& hooks = GameManager::hooks;
    if (!hooks.createAssetCache)
        hooks.createAssetCache = [](GameManager&) { (void)Helpers::AssetCache::Create(nullptr); };
    if (!hooks.startBackgroundMusic)
        hooks.startBackgroundMusic = [](GameManager&) { Audio::AudioManager::Instance().PlayBackgroundMusic(); };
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
