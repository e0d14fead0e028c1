/*
 * Opens the navigation panel from a menu button and refreshes the reward dot whenever the bar is
 * enabled.
 */
#include "home/Topbar.h"

#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "home/HomeServices.h"
#include "home/LeftPanelScreen.h"

namespace Quillora::Home {

void Topbar::Awake() {
    // A handle that is already set, by a remap for example, is kept.
    if (!notifObject) notifObject = gameObject()->Find("Notif");
    Platform::Handle<Topbar> self(this);
    UI::BindClick(gameObject(), "BtnMenu", [self] {
        if (self) self->OnMenuClickEvent();
    });
}

void Topbar::OnEnable() {
    HomeServices& services = HomeServices::Current();
    // Without a free-energy screen to collect on, the dot is left as it was.
    if (!services.DestinationScreen(HomeDestination::FreeEnergy)) return;
    if (notifObject) notifObject->SetActive(services.HasRewardsToCollect());
}

void Topbar::OnMenuClickEvent() {
    ButtonSound::Play();
    if (LeftPanelScreen::Instance) BackStackManager::Instance().PushScene(LeftPanelScreen::Instance.Get(), false);
}

}  // namespace Quillora::Home
