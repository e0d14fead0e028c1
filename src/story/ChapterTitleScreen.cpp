/*
 * Runs the curtain that covers the start of a chapter. Opening it fills in the texts, starts the
 * entry animations and hands the chapter id to the chapter session with two callbacks, one for
 * progress and one for data ready. The second measures how long the curtain has been up and books
 * the closing doors and the switch to the gameplay screen with the scheduler, under this object
 * and two invoke names. Closing the screen cancels both bookings and ends the tweens. Rest
 * positions are read at the first opening and reused by the later ones.
 */
#include "story/ChapterTitleScreen.h"

#include <charconv>
#include <utility>

#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/PushTags.h"
#include "app/ScreenCanvas.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "stage/ReducedMotion.h"
#include "story/BaseGameWrapper.h"
#include "story/Placement.h"

namespace Quillora::GamePlay {

namespace {

// Gives null both when the path leads nowhere and when the object there has no Text, so callers
// have one pointer to test.
Platform::Text* TextAt(Platform::GameObject* root, const char* path) {
    auto* go = root->Find(path);
    return go ? go->GetComponent<Platform::Text>() : nullptr;
}

Platform::Image* ImageAt(Platform::GameObject* root, const char* path) {
    auto* go = root->Find(path);
    return go ? go->GetComponent<Platform::Image>() : nullptr;
}

// Fully drawn again after a fade of the reduced-motion curtain.
void ShowWhole(Platform::GameObject* go) {
    if (auto* group = go->GetComponent<Platform::CanvasGroup>()) group->alpha = 1.f;
}

// The whole string has to be a number that fits an int: "12" gives 12, while "12a", an empty
// string or an overflowing value is logged and gives 0. The second test is what catches "12a",
// since from_chars stops at the letter without an error.
int ParseId(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) {
        Platform::LogError("chapter title screen: chapter id \"" + s + "\" is not a number");
        return 0;
    }
    return v;
}

}  // namespace

// Returns null, with a log line, when the layout fails to load or there is no canvas. The wrapper
// and the gameplay screen are set after AddComponent returns, so Awake must not rely on them.
ChapterTitleScreen* ChapterTitleScreen::Create(Platform::GameObject* canvas, BaseGameWrapper* wrapper,
                                               CustomScreen* gamePlayScreen) {
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    Platform::GameObject* go = canvas ? ScreenCanvas::AddScreen(canvas, std::move(built.root)) : nullptr;
    if (!go) {
        Platform::LogError("the chapter title screen needs a canvas to live under");
        return nullptr;
    }
    auto* screen = go->AddComponent<ChapterTitleScreen>();
    screen->wrapper = wrapper;
    screen->gamePlayScreen = gamePlayScreen;
    return screen;
}

// Publishes the handle through which the end-of-chapter panel reaches this screen, finds the
// layout's parts and hides the object until it is opened.
void ChapterTitleScreen::Awake() {
    instance = this;
    Bind();
    gameObject()->SetActive(false);
}

void ChapterTitleScreen::OnDestroy() {
    // A newer screen may have put itself in the handle already, and that entry must survive this
    // one's end.
    if (instance == this) instance.Reset();
    Platform::Scheduler::Instance().CancelInvoke(this);
}

// Parts the layout lacks stay null, and the code that uses them tests for that. The covers and
// text frames are reported when missing because the animations are built on them; a missing text
// or background goes unreported.
void ChapterTitleScreen::Bind() {
    Platform::GameObject* go = gameObject();
    imgBackground = ImageAt(go, "Background");
    imgCoverTransparent = ImageAt(go, "CoverTransparent");
    imgCoverClosing1 = ImageAt(go, "CoverClosing1");
    imgCoverClosing2 = ImageAt(go, "CoverClosing2");
    textFrame = go->Find("TextFrame");
    textFrameShadows = go->Find("TextFrameShadows");
    textTitle = TextAt(go, "TextFrame/Title");
    textDesc = TextAt(go, "TextFrame/Desc");
    textTitleShadow = TextAt(go, "TextFrameShadows/Title");
    textDescShadow = TextAt(go, "TextFrameShadows/Desc");
    textLoadingProgress = TextAt(go, "LoadingProgress");
    imgProgressBar = ImageAt(go, "ProgressBar");
    if (!imgCoverTransparent || !imgCoverClosing1 || !imgCoverClosing2 || !textFrame || !textFrameShadows)
        Platform::LogError("ChapterTitleScreen layout lacks its covers or text frames");
}

void ChapterTitleScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // The rest positions are read once, before any animation has moved the parts. Reading them at
    // a later opening could take a half-finished slide for the resting place.
    if (firstInit) {
        firstInit = false;
        if (imgCoverTransparent) baseCoverPosition = AnchoredOf(imgCoverTransparent->gameObject());
        if (textFrame) baseTextFramePosition = AnchoredOf(textFrame.Get());
        if (textFrameShadows) baseTextFrameShadowsPosition = AnchoredOf(textFrameShadows.Get());
    }

    if (imgCoverClosing1) imgCoverClosing1->gameObject()->SetActive(false);
    if (imgCoverClosing2) imgCoverClosing2->gameObject()->SetActive(false);
    if (imgCoverTransparent) imgCoverTransparent->color = Platform::Color{0.5f, 0.5f, 0.5f, 0.5f};

    // Missing parameters fall back to id "0" and empty texts, so a short list neither fails nor
    // logs a parse error.
    const std::string idText = parameters.size() > 0 ? parameters[0] : std::string("0");
    const std::string slug = parameters.size() > 1 ? parameters[1] : std::string();
    const std::string title = parameters.size() > 2 ? parameters[2] : std::string();
    currentChapterId = ParseId(idText);
    PushTags::AddTag("current_chapter_id", std::to_string(currentChapterId));

    // Kept as a member because GoToNextScreen passes the finished number line on to the gameplay
    // screen.
    sTitle = Localization::Placeholders::Replace(Localize("CHAPTER_SLUG"), "slug", slug);
    if (textTitle) textTitle->text = sTitle;
    if (textDesc) textDesc->text = title;
    if (textTitleShadow) textTitleShadow->text = sTitle;
    if (textDescShadow) textDescShadow->text = title;

    if (imgBackground && Platform::LayoutLoader::spriteProvider())
        if (auto sprite = Platform::LayoutLoader::spriteProvider()(BACKGROUND_RESOURCE)) imgBackground->sprite = sprite;
    if (textLoadingProgress) textLoadingProgress->text.clear();
    // Taken before the chapter is started, so the time spent loading counts towards the minimum
    // the curtain stays up.
    startTick = Platform::Time::time();

    const bool still = ReducedMotion::Enabled();
    if (imgCoverTransparent) {
        Platform::GameObject* cover = imgCoverTransparent->gameObject();
        // A rise left over from an earlier opening would otherwise go on moving the cover against
        // the new one.
        coverRise_.Kill(false);
        if (still) {
            // The cover fades in where it rests instead of rising.
            PlaceAt(cover, baseCoverPosition);
            ReducedMotion::Group(cover)->alpha = 0.f;
            coverRise_ = ReducedMotion::Fade(cover, 0.f, 1.f, 2.f);
        } else {
            // An earlier opening with reduced motion may have left the cover's alpha below 1, and
            // the slide itself does not touch alpha.
            ShowWhole(cover);
            // The cover starts at y = -1600 and rises to its rest height in 2 s, with x and z
            // unchanged.
            PlaceAt(cover, {baseCoverPosition.x, -COVER_START_OFFSET, baseCoverPosition.z});
            coverRise_ = Platform::Tweens::AnchorPosY(cover, baseCoverPosition.y, 2.f);
        }
    }
    if (textFrame) SlideFrame(textFrame.Get(), baseTextFramePosition);
    if (textFrameShadows) SlideFrame(textFrameShadows.Get(), baseTextFrameShadowsPosition);

    // The session may call back after this screen is destroyed, so the callbacks hold a handle and
    // test it instead of keeping a bare pointer.
    Platform::Handle<ChapterTitleScreen> self(this);
    if (!wrapper) {
        Platform::LogError("chapter title screen: no chapter session to start the chapter with");
        return;
    }
    wrapper->StartChapter(
        currentChapterId,
        [self] {
            if (self) self->OnChapterStartDataLoaded();
        },
        [self](const std::string& name, int index, int count) {
            if (self) self->OnProgress(name, index, count);
        });
}

// Moves a text frame from the upper half of its parent (anchors y 0.5 to 1) to the lower half (0
// to 0.5) in 1 s. The title frame and its shadow frame both come through here, which keeps them in
// step.
void ChapterTitleScreen::SlideFrame(Platform::GameObject* frame, Platform::Vector3 base) {
    PlaceAt(frame, base);
    auto& t = frame->transform;
    t.anchorMin = {0.f, 0.5f};
    t.anchorMax = {1.f, 1.f};
    t.anchoredPosition = {0.f, 0.f};
    if (ReducedMotion::Enabled()) {
        // Where the slide ends, faded in over the slide's time.
        t.anchorMin = {0.f, 0.f};
        t.anchorMax = {1.f, 0.5f};
        ReducedMotion::Group(frame)->alpha = 0.f;
        ReducedMotion::Fade(frame, 0.f, 1.f, 1.f);
        return;
    }
    ShowWhole(frame);
    // Both anchors move together, so the frame keeps its height while it slides down.
    Platform::Tweens::Vec2(
        frame, [frame] { return frame->transform.anchorMin; },
        [frame](Platform::Vector2 v) { frame->transform.anchorMin = v; }, Platform::Vector2{0.f, 0.f}, 1.f);
    Platform::Tweens::Vec2(
        frame, [frame] { return frame->transform.anchorMax; },
        [frame](Platform::Vector2 v) { frame->transform.anchorMax = v; }, Platform::Vector2{1.f, 0.5f}, 1.f);
}

// A count of zero or less leaves the text as it was; index 3 of 12 is shown as the localized text
// followed by " (3/12)".
void ChapterTitleScreen::OnProgress(const std::string& /*assetName*/, int index, int count) {
    if (count <= 0 || !textLoadingProgress) return;
    textLoadingProgress->text =
        Localize("LOADING_IN_PROGRESS") + " (" + std::to_string(index) + "/" + std::to_string(count) + ")";
}

void ChapterTitleScreen::OnChapterStartDataLoaded() {
    if (UI::LoadingPanel::instance) UI::LoadingPanel::instance->EnableDisableObject(false, false);
    const double e = Platform::Time::time() - startTick;
    Platform::Handle<ChapterTitleScreen> self(this);
    auto& s = Platform::Scheduler::Instance();
    auto next = [self] {
        if (self) self->GoToNextScreen();
    };
    // Data that arrives after 1.2 s books the doors for 1.8 s later and the next screen for 2.3 s
    // later, that is 3 s and 3.5 s after opening. Data that arrives after 4 s closes the doors at
    // once and moves on 0.5 s later. Either way the switch comes when the doors' 0.5 s are over.
    if (e < MINIMUM_SECONDS) {
        s.Invoke(this, INVOKE_CLOSING, static_cast<float>(MINIMUM_SECONDS - e), [self] {
            if (self) self->StartClosingAnim();
        });
        s.Invoke(this, INVOKE_NEXT, static_cast<float>(MINIMUM_SECONDS + COVERS_SECONDS - e), next);
    } else {
        StartClosingAnim();
        s.Invoke(this, INVOKE_NEXT, COVERS_SECONDS, next);
    }
}

void ChapterTitleScreen::StartClosingAnim() {
    const Platform::Vector3 b = baseCoverPosition;
    const bool still = ReducedMotion::Enabled();
    const std::pair<Platform::Image*, float> doors[] = {{imgCoverClosing1.Get(), -1.f}, {imgCoverClosing2.Get(), 1.f}};
    for (const auto& [img, side] : doors) {
        if (!img) continue;
        Platform::GameObject* door = img->gameObject();
        door->SetActive(true);
        // The side is -1 for the first door and 1 for the second. With a rest height of 0 the
        // first ends at 4 and the second at -4, so each goes a little past the middle line towards
        // the other.
        const float closedY = b.y - side * COVER_OVERLAP;
        if (still) {
            // The doors fade in closed instead of sliding shut.
            PlaceAt(door, {b.x, closedY, b.z});
            ReducedMotion::Group(door)->alpha = 0.f;
            ReducedMotion::Fade(door, 0.f, 1.f, COVERS_SECONDS);
            continue;
        }
        ShowWhole(door);
        // The doors start 1600 units below and above zero, whatever the rest height is.
        PlaceAt(door, {b.x, side * COVER_START_OFFSET, b.z});
        Platform::Tweens::AnchorPosY(door, closedY, COVERS_SECONDS);
    }
}

void ChapterTitleScreen::GoToNextScreen() {
    auto& stack = BackStackManager::Instance();
    // Closing the screen does not take back the session's callback, so late data can still book
    // this step. Unless this screen is on top and active, the switch would replace whatever the
    // player has gone to since.
    if (stack.PeekScene() != this || !gameObject()->activeInHierarchy()) return;
    if (!gamePlayScreen) {
        Platform::LogError("chapter title screen: no gameplay screen to go on to");
        return;
    }
    stack.ReplaceScene(gamePlayScreen.Get(), 1,
                       {std::to_string(currentChapterId), sTitle, textDesc ? textDesc->text : std::string()});
}

// Going back leads to the home screen by replacing this scene, and the background music is asked
// for first. Without a registered home screen the curtain stays where it is.
void ChapterTitleScreen::BackEvent() {
    if (Audio::AudioManager::Exists()) Audio::AudioManager::Instance().PlayBackgroundMusic();
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->homeScreen) BackStackManager::Instance().ReplaceScene(gm->homeScreen.Get(), 1, {});
    else Platform::LogError("chapter title screen: back wants the home screen but none is registered");
}

void ChapterTitleScreen::Update(float /*deltaTime*/) {
    if (!Platform::Input::backKeyPressed()) return;
    // Exists is tested before Instance is used. A back key pressed while another scene is on top,
    // or while the UI is blocked, is not meant for this screen.
    if (!BackStackManager::Exists() || BackStackManager::Instance().PeekScene() != this) return;
    if (BackStackManager::Instance().IsUIBlocked()) return;
    BackEvent();
}

// Tweens are kept per object, so killing those of the screen itself would miss the covers and text
// frames, which are killed one by one. Cancelling the invokes keeps the doors and the scene switch
// from running after the close.
void ChapterTitleScreen::OnScreenClose() {
    auto& tweens = Platform::TweenManager::Instance();
    tweens.Kill(gameObject(), true);
    for (Platform::GameObject* go :
         {imgCoverTransparent ? imgCoverTransparent->gameObject() : nullptr,
          imgCoverClosing1 ? imgCoverClosing1->gameObject() : nullptr,
          imgCoverClosing2 ? imgCoverClosing2->gameObject() : nullptr, textFrame.Get(), textFrameShadows.Get()})
        if (go) tweens.Kill(go, true);
    Platform::Scheduler::Instance().CancelInvoke(this);
    CustomScreen::OnScreenClose();
}

// A new handle to another object or component needs its own line here, or it keeps its old target
// after a remap. The wrapper is a plain pointer and is left alone.
void ChapterTitleScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(imgBackground);
    remap.Fix(imgCoverTransparent);
    remap.Fix(imgCoverClosing1);
    remap.Fix(imgCoverClosing2);
    remap.Fix(textFrame);
    remap.Fix(textFrameShadows);
    remap.Fix(textTitle);
    remap.Fix(textDesc);
    remap.Fix(textTitleShadow);
    remap.Fix(textDescShadow);
    remap.Fix(textLoadingProgress);
    remap.Fix(imgProgressBar);
    remap.Fix(gamePlayScreen);
}

}  // namespace Quillora::GamePlay
