#include "shell/StartupWiring.h"

#include "app/AudioManager.h"
#include "app/LocalizationManager.h"
#include "app/StartupServices.h"
#include "cache/AssetCache.h"
#include "home/HomeEnergyPanel.h"
#include "net/ErrorReporting.h"
#include "platform/core/Log.h"
#include "shell/ShellStartupServices.h"

namespace Quillora {

void InstallSceneSounds() {
    // A story step's sound is read from the asset cache and played on the audio manager's
    // scene channel, which fades the music under it.
    if (!Audio::AudioManager::HasCachedSoundPlayer())
        Audio::AudioManager::SetCachedSoundPlayer([](const std::string& key) {
            if (!Helpers::AssetCache::Instance) {
                Platform::LogWarning("sound " + key + " asked before the asset cache exists; it stays silent");
                return;
            }
            Helpers::AssetCache::Instance->PlayAudio(key);
        });
    if (!Helpers::AssetCache::playExtraSoundClip)
        Helpers::AssetCache::playExtraSoundClip = [](std::shared_ptr<Platform::AudioClip> clip) {
            Audio::AudioManager::Instance().PlayExtraSoundClip(std::move(clip));
        };
}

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
    InstallSceneSounds();
}

}  // namespace Quillora
