#include "shell/ShellGamePlayServices.h"

#include "rewards/MediationManager.h"

namespace Quillora {

ShellGamePlayServices& ShellGamePlayServices::Shared() {
    static ShellGamePlayServices services;
    return services;
}

bool ShellGamePlayServices::ShowInterstitial() { return MediationManager::Instance().ShowInterstitial(); }

}  // namespace Quillora
