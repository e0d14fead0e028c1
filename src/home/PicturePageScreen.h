#pragma once

#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "home/PicturePageResponse.h"
#include "platform/ui/Image.h"

namespace Quillora::Home {

class DisplayPicture;

// The memories gallery: the server's list of every picture with whether the player unlocked
// it, fetched at every opening and discarded at every close. Unlocked pictures open full
// size in the viewer; a tap on the viewer closes it.
//
// Layout (assets/layouts/PicturePageScreen.json): Topbar/{BtnBackArrow, Title},
// Scroll/Viewport/Grid, Empty, Viewer/Image, PictureTemplate/{Picture, Lock, Name}.
class PicturePageScreen : public Platform::ComponentT<PicturePageScreen, CustomScreen> {
public:
    static inline Platform::Handle<PicturePageScreen> instance;

    std::vector<PicturePageResponse::Items> pictureDataList;
    std::vector<Platform::Handle<DisplayPicture>> spawnObjects;
    Platform::Handle<Platform::GameObject> pictureDataParent;
    Platform::Handle<Platform::Image> imageView;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;

    void OpenViewer(const std::string& cacheKey);
    void CloseViewer();
    void CloseClickEvent();
    // The display hook of the promotion panel, run after the gallery closes.
    static inline std::function<void()> displayPromoteDataIfEnabled;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void ClearTiles();
    void Fill(const std::vector<PicturePageResponse::Items>& items);

    Platform::Handle<Platform::GameObject> template_;
    AppEvent::Id loadSubscription_ = 0;
};

}  // namespace Quillora::Home
