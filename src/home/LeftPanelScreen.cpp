/*
 * Drives the slide-in navigation panel: it wires the entries to handlers, moves between the main
 * screens through BackStackManager and keeps at most one marker lit. Awake finds the layout parts
 * by path, binds the clicks, subscribes to OnLoadGameData and leaves the panel hidden. Most
 * handlers only choose a destination and a marker and hand both to Navigate, which closes the
 * panel before it changes the stack. The marker objects hold the selection themselves:
 * SetSelectedIcon writes it and SelectedIndex reads it back.
 */
#include "home/LeftPanelScreen.h"

#include "home/FeatureSwitches.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/Config.h"
#include "app/UiFind.h"
#include "home/ChapterLauncher.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeEnergyPanel.h"
#include "home/HomeScreen.h"
#include "home/HomeServices.h"
#include "home/TapBarMenu.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace Quillora::Home {

namespace {

// The order must follow SelectedButton, because one index picks both the name here and the handle
// in iconImages: Gift is 2, so iconImages[2] comes from Panel/Scroll/Entries/Gift/Marker. Help and
// OtherGames are clickable but have no slot.
constexpr const char* ENTRY_NAMES[LeftPanelScreen::MARKER_COUNT] = {"Home",   "Chapters", "Gift",   "Dressup",
                                                                    "Memory", "Settings", "Support"};

}  // namespace

void LeftPanelScreen::Awake() {
    // A second panel returns before it binds or subscribes, so its isInstance_ stays false and its
    // loadSubscription_ stays 0.
    if (Instance && Instance.Get() != this) {
        Platform::GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    isInstance_ = true;
    auto* root = gameObject();
    if (auto* energy = root->Find("Panel/Header/Energy")) energy->AddComponent<HomeEnergyPanel>();
    for (int i = 0; i < MARKER_COUNT; ++i)
        iconImages[i] = root->Find(std::string("Panel/Scroll/Entries/") + ENTRY_NAMES[i] + "/Marker");
    memoriesPanel = root->Find("Panel/Scroll/Entries/Memory");
    dressupPanel = root->Find("Panel/Scroll/Entries/Dressup");
    notifObject = root->Find("Panel/Scroll/Entries/Gift/Notif");

    // The closures test a Handle before each call instead of keeping a raw pointer, since a click
    // or event could come after the panel is gone.
    Platform::Handle<LeftPanelScreen> self(this);
    auto bind = [&](const char* entry, void (LeftPanelScreen::*fn)()) {
        UI::BindClick(root, std::string("Panel/Scroll/Entries/") + entry, [self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    bind("Home", &LeftPanelScreen::HomeButtonClickEvent);
    bind("Chapters", &LeftPanelScreen::ChaptersListButtonClicked);
    bind("Gift", &LeftPanelScreen::FreeApClickEvent);
    bind("Dressup", &LeftPanelScreen::DressUpClickEvent);
    bind("Memory", &LeftPanelScreen::MemoriesClickEvent);
    bind("Settings", &LeftPanelScreen::SettingsButtonClickEvent);
    bind("Help", &LeftPanelScreen::HelpButtonClickEvent);
    bind("Support", &LeftPanelScreen::SupportClickEvent);
    bind("OtherGames", &LeftPanelScreen::OnOtherGamesClick);
    UI::BindClick(root, "Backdrop", [self] {
        if (self) self->CloseClickEvent();
    });
    UI::BindClick(root, "Panel/BtnClose", [self] {
        if (self) self->CloseClickEvent();
    });

    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    gameObject()->SetActive(false);
}

void LeftPanelScreen::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    // Only the panel that claimed Instance may clear it; destroying a duplicate must leave the
    // live one registered.
    if (isInstance_ && Instance == this) Instance.Reset();
}

void LeftPanelScreen::OnLoadGameData() {
    if (memoriesPanel) memoriesPanel->SetActive(FeatureSwitches::IsMemoriesEnabled());
    if (dressupPanel) dressupPanel->SetActive(FeatureSwitches::IsDressupEnabled());
    // Only a build that names the store page of our other games offers the entry.
    if (auto* other = gameObject()->Find("Panel/Scroll/Entries/OtherGames"))
        other->SetActive(!Config::GetConfigString("ourgames_android").empty());
    gameObject()->SetActive(false);
    UpdatePanelState();
}

void LeftPanelScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // Opened over a screen: that screen's entry is the one marked.
    auto& stack = BackStackManager::Instance();
    // Walks from the top of the stack down, skipping empty handles and the panel itself, and stops
    // at the first real screen. With Home, Chapters and the panel stacked, Chapters is marked and
    // Home is never reached. A screen other than these two keeps the earlier marker.
    for (auto it = stack.menuStack.rbegin(); it != stack.menuStack.rend(); ++it) {
        CustomScreen* below = it->Get();
        if (!below || below == this) continue;
        if (below == HomeScreen::instance.Get()) SetSelectedIcon(SelectedButton::Home);
        else if (below == ChaptersListScreen::instance.Get()) SetSelectedIcon(SelectedButton::Chapters);
        break;
    }
}

void LeftPanelScreen::OnEnable() {
    // Asked again at each enabling, so the dot is current whenever the panel appears.
    if (notifObject) notifObject->SetActive(HomeServices::Current().HasRewardsToCollect());
}

void LeftPanelScreen::Navigate(CustomScreen* destination, SelectedButton marker, bool isHome) {
    if (ChapterLauncher::IsPopupOrRatePromptOpen()) return;
    ButtonSound::Play();
    auto& stack = BackStackManager::Instance();
    // The panel must leave first: the PeekScene test below has to see the screen it covered, and
    // with the panel still on top the comparison with Home would fail.
    if (stack.PeekScene() == this) stack.PopScene();
    if (!destination) {
        // By now the panel is closed, but the marker and the screen beneath stay as they were.
        Platform::LogInfo(std::string("navigation: the ") + ENTRY_NAMES[static_cast<int>(marker)] +
                          " screen is not installed in this build");
        return;
    }
    if (isHome) {
        stack.ReplaceAllScenes(destination);
    } else if (stack.PeekScene() == HomeScreen::instance.Get()) {
        // Home stays underneath: Home with the panel over it becomes Home alone, then Home with
        // the destination on top.
        stack.PushScene(destination, true);
    } else {
        // Any other screen is replaced instead of covered, so going from entry to entry does not
        // pile up screens.
        stack.ReplaceScene(destination, 1);
    }
    SetSelectedIcon(marker);
}

void LeftPanelScreen::HomeButtonClickEvent() { Navigate(HomeScreen::instance.Get(), SelectedButton::Home, true); }

void LeftPanelScreen::ChaptersListButtonClicked() {
    Navigate(ChaptersListScreen::instance.Get(), SelectedButton::Chapters);
}

void LeftPanelScreen::FreeApClickEvent() {
    // Navigate makes the same check, but only after this call; without the guard here a blocked
    // tap would still request the rewards.
    if (!ChapterLauncher::IsPopupOrRatePromptOpen()) HomeServices::Current().LoadChestRewards();
    Navigate(Destination(HomeDestination::FreeEnergy), SelectedButton::Gift);
}

void LeftPanelScreen::DressUpClickEvent() { Navigate(Destination(HomeDestination::DressUp), SelectedButton::Dressup); }

void LeftPanelScreen::MemoriesClickEvent() { Navigate(Destination(HomeDestination::Memories), SelectedButton::Memory); }

void LeftPanelScreen::SettingsButtonClickEvent() {
    Navigate(Destination(HomeDestination::Account), SelectedButton::Settings);
}

// Help has no marker of its own and lights the one of Support.
void LeftPanelScreen::HelpButtonClickEvent() { Navigate(Destination(HomeDestination::Help), SelectedButton::Support); }

void LeftPanelScreen::SupportClickEvent() { Navigate(Destination(HomeDestination::Support), SelectedButton::Support); }

// Opens a web address instead of a screen, so it bypasses Navigate: the panel stays open and the
// marker does not move.
void LeftPanelScreen::OnOtherGamesClick() {
    ButtonSound::Play();
    const std::string url = Config::GetConfigString("ourgames_android");
    if (url.empty()) Platform::LogInfo("no address of our other games is configured");
    else Platform::DeviceInfo::OpenURL(url);
}

void LeftPanelScreen::CloseClickEvent() {
    ButtonSound::Play();
    // Pops whatever is on top, so it relies on the panel being the top screen when its close
    // controls are tapped.
    BackStackManager::Instance().PopScene();
}

void LeftPanelScreen::SetSelectedIcon(SelectedButton button) {
    const int index = static_cast<int>(button);
    // Lighting one marker and clearing the others in the same pass keeps the selection unique; a
    // marker absent from the layout is skipped.
    for (int i = 0; i < MARKER_COUNT; ++i)
        if (iconImages[i]) iconImages[i]->SetActive(i == index);
}

int LeftPanelScreen::SelectedIndex() const {
    for (int i = 0; i < MARKER_COUNT; ++i)
        if (iconImages[i] && iconImages[i]->activeSelf()) return i;
    return -1;
}

void LeftPanelScreen::UpdatePanelState() {
    if (!BackStackManager::Exists()) return;
    CustomScreen* top = BackStackManager::Instance().PeekScene();
    if (!top) return;
    // The top screen is known to be non-null here, so a destination that resolves to null can
    // never match it.
    auto is = [top](HomeDestination d) { return Destination(d) == top; };
    if (top == HomeScreen::instance.Get()) SetSelectedIcon(SelectedButton::Home);
    else if (top == ChaptersListScreen::instance.Get()) SetSelectedIcon(SelectedButton::Chapters);
    else if (is(HomeDestination::FreeEnergy)) SetSelectedIcon(SelectedButton::Gift);
    else if (is(HomeDestination::DressUp)) SetSelectedIcon(SelectedButton::Dressup);
    else if (is(HomeDestination::Memories)) SetSelectedIcon(SelectedButton::Memory);
    else if (is(HomeDestination::Account)) SetSelectedIcon(SelectedButton::Settings);
    else if (is(HomeDestination::Support)) SetSelectedIcon(SelectedButton::Support);
}

void LeftPanelScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    // Covers each Handle member of the object; a new one has to be added here too.
    for (auto& h : iconImages) remap.Fix(h);
    remap.Fix(memoriesPanel);
    remap.Fix(dressupPanel);
    remap.Fix(notifObject);
}

}  // namespace Quillora::Home
