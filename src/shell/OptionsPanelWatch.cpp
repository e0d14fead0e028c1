/*
 * When disabled, asks the live gameplay screen to update its open-child state, or clears the flag
 * without one.
 */
#include "shell/OptionsPanelWatch.h"

#include "story/GamePlayScreen.h"

namespace Quillora {

void OptionsPanelWatch::OnDisable() {
    if (auto* play = GamePlay::GamePlayScreen::Instance.Get()) play->UpdateOpenChildObject();
    else GamePlay::GamePlayScreen::isOpenChildObject = false;
}

}  // namespace Quillora
