#include "home/Topbar.h"

#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "home/HomeHooks.h"
#include "home/LeftPanelScreen.h"

namespace Quillora::Home {

void Topbar::Awake() {
    if (!notifObject) notifObject = gameObject()->Find("Notif");
    Platform::Handle<Topbar> self(this);
    UI::BindClick(gameObject(), "BtnMenu", [self] { if (self) self->OnMenuClickEvent(); });
}

void Topbar::OnEnable() {
    auto& hooks = HomeHooks::Get();
    const bool freeEnergyExists = hooks.freeEnergyScreen && hooks.freeEnergyScreen();
    if (!freeEnergyExists) return;
    if (notifObject) notifObject->SetActive(hooks.hasRewardsToCollect && hooks.hasRewardsToCollect());
}

void Topbar::OnMenuClickEvent() {
    ButtonSound::Play();
    if (LeftPanelScreen::Instance) BackStackManager::Instance().PushScene(LeftPanelScreen::Instance.Get(), false);
}

}  // namespace Quillora::Home
