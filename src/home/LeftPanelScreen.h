#pragma once

#include <array>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"

namespace Quillora::Home {

// Entries of the navigation panel; the numbers index the markers.
enum class SelectedButton { Home = 0, Chapters = 1, Gift = 2, Dressup = 3, Memory = 4, Settings = 5, Support = 6 };

// The slide-in navigation panel over the current screen: one entry per main screen, with a
// marker on the entry of the screen that is open.
//   Backdrop (tap closes)  Panel/Scroll/Entries/<Home|Chapters|Gift|Dressup|Memory|Settings|Support|Help|OtherGames>
//   each entry has a "Marker"; Gift also has the reward dot "Notif"
class LeftPanelScreen : public Platform::ComponentT<LeftPanelScreen, CustomScreen> {
public:
    static constexpr int MARKER_COUNT = 7;
    static inline Platform::Handle<LeftPanelScreen> Instance;

    std::array<Platform::Handle<Platform::GameObject>, MARKER_COUNT> iconImages;
    Platform::Handle<Platform::GameObject> memoriesPanel;
    Platform::Handle<Platform::GameObject> dressupPanel;
    Platform::Handle<Platform::GameObject> notifObject;

    void HomeButtonClickEvent();
    void ChaptersListButtonClicked();
    void FreeApClickEvent();
    void DressUpClickEvent();
    void MemoriesClickEvent();
    void SettingsButtonClickEvent();
    void HelpButtonClickEvent();
    void SupportClickEvent();
    void OnOtherGamesClick();
    void CloseClickEvent();

    void SetSelectedIcon(SelectedButton button);
    // Moves the marker to the screen on top of the stack; other screens leave it as it was.
    void UpdatePanelState();
    // The marked entry, or -1 before any.
    int SelectedIndex() const;

    void OnScreenInit(const std::vector<std::string>& parameters) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    // The shared road of every entry but Close and Other games; `destination` null means the
    // screen is not installed in this build.
    void Navigate(CustomScreen* destination, SelectedButton marker, bool isHome = false);
    bool isInstance_ = false;
    AppEvent::Id loadSubscription_ = 0;
};

}  // namespace Quillora::Home
