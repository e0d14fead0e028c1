#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "home/ChaptersGroupResponse.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::Home {

// The hub a signed-in player lands on: the avatar's current chapter with its play button,
// the energy read-out, the menu, the chapter list and the reward dot. It owns the chapter
// groups that the chapter list shows and the id of the current chapter.
class HomeScreen : public Platform::ComponentT<HomeScreen, CustomScreen> {
public:
    static constexpr const char* SHARE_TEXT = "Hey, look! I have completed another chapter.";
    // The menu and gift buttons beside the energy read-outs, with a gap each (canvas units).
    static constexpr float TOP_BAR_BUTTONS_ROOM = 2.f * (88.f + 12.f);

    static inline Platform::Handle<HomeScreen> instance;
    static inline int currentChapterId = 0;
    static inline Platform::Handle<Platform::GameObject> canvas;

    Platform::Handle<Platform::Image> chestImage;
    Platform::Handle<Platform::GameObject> notifObject;
    Platform::Handle<Platform::Image> imgBG;
    Platform::Handle<Platform::GameObject> rectBgMover;
    Platform::Handle<Platform::Text> txtChapterDesc1TopPanel;
    Platform::Handle<Platform::Text> txtChapterDesc2TopPanel;
    std::vector<ChaptersGroupResponse::Items> chaptersGroupsItems;
    ChaptersGroupResponse::Chapter currentChapterData;
    Platform::Vector2 res{0, 0};

    // The horizontal offset of a background `textureSize` wide on a canvas `canvasSize`
    // placed with the percentage `offsetPercent` (50 centres it): never uncovers an edge of
    // the canvas, always 0 in landscape.
    static float BackgroundOffset(Platform::Vector2 canvasSize, Platform::Vector2 textureSize, int offsetPercent);

    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;

    void PlayButtonClickEvent();
    void MenuClickEvent();
    void SeasonButtonClicked();
    void ShareClickEvent();
    void PopupCallback();

    // Fetches the chapter groups again; `loaded` runs once they are in (not on an error).
    void LoadChaptersGroups(std::function<void()> loaded = nullptr);
    void PlaceBackground();

    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void OnLoadGameData();
    void OnLogoutPlayer();
    void ClearData();
    void ShowCurrentChapter();
    void StartCurrentChapter();
    void RestartCurrentChapter();
    void OpenCurrentChapter();
    AppEvent::Id loadSubscription_ = 0;
    AppEvent::Id logoutSubscription_ = 0;
};

}  // namespace Quillora::Home
