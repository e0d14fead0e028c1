#include "shell/ShellHomeServices.h"

#include "app/BackStackManager.h"
#include "dressup/DressUpScreen.h"
#include "story/ChapterTitleScreen.h"

namespace Quillora {

ShellHomeServices& ShellHomeServices::Shared() {
    static ShellHomeServices services;
    return services;
}

bool ShellHomeServices::OpenChapterTitle(const std::vector<std::string>& parameters) {
    GamePlay::ChapterTitleScreen* curtain = GamePlay::ChapterTitleScreen::instance.Get();
    if (!curtain) return false;
    BackStackManager::Instance().ReplaceScene(curtain, 1, parameters);
    return true;
}

CustomScreen* ShellHomeServices::DestinationScreen(Home::HomeDestination destination) {
    if (destination == Home::HomeDestination::DressUp) return Assets::Scripts::DressUp::DressUpScreen::instance.Get();
    return DefaultHomeServices::DestinationScreen(destination);
}

}  // namespace Quillora
