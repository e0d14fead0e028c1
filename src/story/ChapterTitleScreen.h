#pragma once

#include <string>
#include <vector>

#include "app/CustomScreen.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Quillora::GamePlay {

class BaseGameWrapper;

// The curtain between choosing a chapter and playing it. It shows the chapter's number line
// and title, starts the chapter through the chapter session (which downloads the chapter's
// pictures while the curtain is up and reports progress) and, once the first step is ready
// and the curtain has been up for at least 3 s, closes two covers like doors and gives way
// to the gameplay screen. With reduced motion on, the cover, the text and the doors fade in
// where they rest instead of sliding. Opened with [chapter id, chapter slug, chapter title].
//
// Layout "ChapterTitleScreen":
//   Background, CoverTransparent, TextFrameShadows/{Title,Desc}, TextFrame/{Title,Desc},
//   LoadingProgress, ProgressBar, CoverClosing1 (lower door), CoverClosing2 (upper door)
class ChapterTitleScreen : public Platform::ComponentT<ChapterTitleScreen, CustomScreen> {
public:
    static constexpr const char* LAYOUT_NAME = "ChapterTitleScreen";
    static constexpr const char* BACKGROUND_RESOURCE = "Default/chapter-background";
    static constexpr float MINIMUM_SECONDS = 3.f;
    static constexpr float COVERS_SECONDS = 0.5f;
    static constexpr float COVER_START_OFFSET = 1600.f;
    static constexpr float COVER_OVERLAP = 4.f;
    static constexpr const char* INVOKE_CLOSING = "StartClosingAnim";
    static constexpr const char* INVOKE_NEXT = "GoToNextScreen";

    static inline Platform::Handle<ChapterTitleScreen> instance;

    // Builds the screen from its layout under `canvas` (below the overlays), hidden. The
    // chapter is started on `wrapper`; the gameplay screen follows the curtain.
    static ChapterTitleScreen* Create(Platform::GameObject* canvas, BaseGameWrapper* wrapper,
                                      CustomScreen* gamePlayScreen);

    Platform::Handle<Platform::Image> imgBackground;
    Platform::Handle<Platform::Image> imgCoverTransparent;
    Platform::Handle<Platform::Image> imgCoverClosing1;
    Platform::Handle<Platform::Image> imgCoverClosing2;
    Platform::Handle<Platform::GameObject> textFrame;
    Platform::Handle<Platform::GameObject> textFrameShadows;
    Platform::Handle<Platform::Text> textTitle;
    Platform::Handle<Platform::Text> textDesc;
    Platform::Handle<Platform::Text> textTitleShadow;
    Platform::Handle<Platform::Text> textDescShadow;
    Platform::Handle<Platform::Text> textLoadingProgress;
    Platform::Handle<Platform::Image> imgProgressBar;

    int currentChapterId = 0;
    double startTick = 0;
    Platform::Vector3 baseCoverPosition{};
    Platform::Vector3 baseTextFramePosition{};
    Platform::Vector3 baseTextFrameShadowsPosition{};
    bool firstInit = true;
    std::string sTitle;

    BaseGameWrapper* wrapper = nullptr;
    Platform::Handle<CustomScreen> gamePlayScreen;

    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;
    void BackEvent();
    void OnChapterStartDataLoaded();
    void OnProgress(const std::string& assetName, int index, int count);
    void StartClosingAnim();
    void GoToNextScreen();

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    void SlideFrame(Platform::GameObject* frame, Platform::Vector3 base);

    Platform::TweenHandle coverRise_;
};

}  // namespace Quillora::GamePlay
