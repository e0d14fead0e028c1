#include "shell/ShellStartupServices.h"

#include "app/AudioManager.h"
#include "cache/AssetCache.h"

namespace Quillora {

ShellStartupServices& ShellStartupServices::Shared() {
    static ShellStartupServices services;
    return services;
}

void ShellStartupServices::CreateAssetCache() { (void)Helpers::AssetCache::Create(nullptr); }

void ShellStartupServices::StartBackgroundMusic() { Audio::AudioManager::Instance().PlayBackgroundMusic(); }

}  // namespace Quillora
