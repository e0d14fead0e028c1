/*
 * Answers the gameplay screen's service calls while no subsystem has taken them over. Requests
 * that need a subsystem only log and, where they return a result, report failure. Media calls are
 * passed on to the asset cache, and sounds to the audio manager.
 */
#include "story/DefaultGamePlayServices.h"

#include "app/AudioManager.h"
#include "cache/AssetCache.h"
#include "platform/core/Log.h"

namespace Quillora::GamePlay {

// Built on the first call and shared by its callers from then on, so state added to it would be
// shared too.
DefaultGamePlayServices& DefaultGamePlayServices::Shared() {
    static DefaultGamePlayServices services;
    return services;
}

// False tells the caller that no screen was opened.
bool DefaultGamePlayServices::OpenDressUpScreen() {
    Platform::LogWarning("no dress-up screen is installed");
    return false;
}

bool DefaultGamePlayServices::OpenOptionsPanel() {
    Platform::LogWarning("no in-game options panel is installed");
    return false;
}

void DefaultGamePlayServices::CaptureScreen() { Platform::LogWarning("no screenshot service is installed"); }

void DefaultGamePlayServices::TrackContentEvent(const std::string& name, const std::string& description) {
    Platform::LogInfo("analytics stand-in: content event \"" + name + "\" (" + description + ")");
}

void DefaultGamePlayServices::FetchAsset(const std::string& key, const std::string& url,
                                         std::function<void(bool)> done) {
    if (Helpers::AssetCache::Instance)
        Helpers::AssetCache::Instance->EnqueueOneResAndWait(key, url, std::move(done), false);
    else Platform::LogWarning("no asset cache: the step's media \"" + key + "\" is skipped");
}

// Gives null when no cache is running, so callers must be ready for a missing picture.
Platform::SpritePtr DefaultGamePlayServices::LoadSprite(const std::string& key) {
    return Helpers::AssetCache::Instance ? Helpers::AssetCache::Instance->LoadSprite(key) : nullptr;
}

void DefaultGamePlayServices::PlaySound(const std::string& key) {
    Audio::AudioManager::Instance().PlayAssetCacheSound(key);
}

}  // namespace Quillora::GamePlay
