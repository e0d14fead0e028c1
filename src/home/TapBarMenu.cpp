/*
 * Handles the tab bar: each tab leads to a screen through BackStackManager and is then tinted with
 * the theme colour while the others turn grey. Awake collects the images, binds the clicks,
 * subscribes to OnLoadGameData and hides the bar, and loading game data hides it again. Handlers
 * other than the Home one go through Open, which pushes or replaces depending on whether Home is
 * on top. TapScreen numbers tie the tab names to the image slots.
 */
#include "home/TapBarMenu.h"

#include "home/FeatureSwitches.h"

#include <string>

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "home/ChapterLauncher.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeScreen.h"
#include "home/HomeServices.h"
#include "platform/core/Log.h"

namespace Quillora::Home {

namespace {

// Indexed by TapScreen. Slot 2 has no tab, and its empty name keeps the later ones aligned, so
// Gift at 3 finds Tabs/Gift.
constexpr const char* TAB_NAMES[TapBarMenu::TAB_SLOTS] = {"Home",    "Chapters", "",         "Gift",
                                                          "DressUp", "Memories", "Settings", "QuestionMark"};
const Platform::Color TAB_GREY{0.51f, 0.51f, 0.51f, 1.f};

}  // namespace

void TapBarMenu::Awake() {
    instance = this;
    auto* root = gameObject();
    Platform::Handle<TapBarMenu> self(this);
    for (int i = 0; i < TAB_SLOTS; ++i) {
        // The unused slot keeps a null image, which SetColor tolerates.
        if (!*TAB_NAMES[i]) continue;
        buttonImages[i] = UI::FindPart<Platform::Image>(root, std::string("Tabs/") + TAB_NAMES[i]);
    }
    memoriesPanel = root->Find("Tabs/Memories");
    dressupPanel = root->Find("Tabs/DressUp");
    auto bind = [&](const char* tab, void (TapBarMenu::*fn)()) {
        UI::BindClick(root, std::string("Tabs/") + tab, [self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    bind("Home", &TapBarMenu::HomeButtonClickEvent);
    bind("Chapters", &TapBarMenu::ChaptersListButtonClicked);
    bind("Gift", &TapBarMenu::FreeApClickEvent);
    bind("DressUp", &TapBarMenu::DressUpClickEvent);
    bind("Memories", &TapBarMenu::MemoriesClickEvent);
    bind("Settings", &TapBarMenu::SettingsButtonClickEvent);
    bind("QuestionMark", &TapBarMenu::QuestionMarkEvent);
    loadSubscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    gameObject()->SetActive(false);
}

void TapBarMenu::OnDestroy() {
    ActionEvents::OnLoadGameData.Unsubscribe(loadSubscription_);
    // A bar that has since been superseded by another must not clear the newer registration.
    if (instance == this) instance.Reset();
}

void TapBarMenu::OnLoadGameData() {
    if (memoriesPanel) memoriesPanel->SetActive(FeatureSwitches::IsMemoriesEnabled());
    if (dressupPanel) dressupPanel->SetActive(FeatureSwitches::IsDressupEnabled());
    gameObject()->SetActive(false);
    // The tint is derived from the game data, so it is worked out again once that has loaded, with
    // Home as the starting tab.
    SetColor(TapScreen::Home);
}

void TapBarMenu::Open(CustomScreen* destination, TapScreen tab) {
    // Checked before the sound, so a tap blocked by a popup or rate prompt has no effect at all.
    if (ChapterLauncher::IsPopupOrRatePromptOpen()) return;
    ButtonSound::Play();
    if (!destination) {
        Platform::LogInfo(std::string("tab bar: the ") + TAB_NAMES[static_cast<int>(tab)] +
                          " screen is not installed in this build");
        return;
    }
    auto& stack = BackStackManager::Instance();
    // Home is kept beneath the new screen; any other top screen gives way to it, which stops tab
    // changes from deepening the stack.
    if (stack.PeekScene() == HomeScreen::instance.Get()) stack.PushScene(destination, true);
    else stack.ReplaceScene(destination, 1);
    SetColor(tab);
}

void TapBarMenu::HomeButtonClickEvent() {
    if (ChapterLauncher::IsPopupOrRatePromptOpen()) return;
    ButtonSound::Play();
    auto* home = HomeScreen::instance.Get();
    if (!home) return;
    auto& stack = BackStackManager::Instance();
    // When Home is already on the stack, the screens above it are popped to uncover it instead of
    // adding it a second time. Only without it does Home replace the top screen.
    if (stack.ContainsScene(home)) stack.PopSceneUntil(home);
    else stack.ReplaceScene(home, 1);
    SetColor(TapScreen::Home);
}

void TapBarMenu::ChaptersListButtonClicked() { Open(ChaptersListScreen::instance.Get(), TapScreen::Chapters); }

void TapBarMenu::FreeApClickEvent() {
    // Open would refuse the tap too, but too late to stop this request.
    if (!ChapterLauncher::IsPopupOrRatePromptOpen()) HomeServices::Current().LoadChestRewards();
    Open(Destination(HomeDestination::FreeEnergy), TapScreen::Gift);
}

void TapBarMenu::DressUpClickEvent() { Open(Destination(HomeDestination::DressUp), TapScreen::DressUp); }
void TapBarMenu::MemoriesClickEvent() { Open(Destination(HomeDestination::Memories), TapScreen::Memories); }
void TapBarMenu::SettingsButtonClickEvent() { Open(Destination(HomeDestination::Account), TapScreen::Settings); }
void TapBarMenu::QuestionMarkEvent() { Open(Destination(HomeDestination::Help), TapScreen::QuestionMark); }

void TapBarMenu::SetColor(TapScreen tab) {
    for (auto& img : buttonImages)
        if (img) img->color = TAB_GREY;
    auto& selected = buttonImages[static_cast<int>(tab)];
    if (!selected) return;
    // Grey is the fallback: without a GameManager, game data or theme, the chosen tab looks like
    // the others.
    Platform::Color theme = TAB_GREY;
    if (GameManager::Instance && GameManager::Instance->gameData)
        if (const auto* t = GameManager::Instance->gameData->GetTheme())
            Helpers::Utils::TryParseHtmlColor(t->popup_dialog_button_background_color, theme);
    selected->color = theme;
}

void TapBarMenu::RemapReferences(const Platform::ReferenceRemap& remap) {
    // Lists each Handle member of the object, so a new one belongs here as well.
    for (auto& h : buttonImages) remap.Fix(h);
    remap.Fix(memoriesPanel);
    remap.Fix(dressupPanel);
}

}  // namespace Quillora::Home
