#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/tween/TweenHandle.h"
#include "stage/GameSceneViewState.h"

namespace Platform {
class Camera;
class SpriteRenderer;
class SkeletonAnimation;
}  // namespace Platform

namespace Quillora::GamePlay {

// The visual stage of the gameplay screen: a background with its blurred copy, ten character
// slots (still pictures or animated characters), the filters over them and the camera. For
// each step the gameplay screen describes the new picture through the setters, then
// Anim_ApplyNewSceneView plays only what changed and answers how long that takes.
//
// Positions called "world" below are measured in the stage's own space (the parent of the
// character slots), so the landscape placement of the whole stage does not disturb them.
class GameSceneView : public Platform::ComponentT<GameSceneView> {
public:
    using GameSceneViewState = Quillora::GamePlay::GameSceneViewState;
    using SpriteLoader = std::function<Platform::SpritePtr(const std::string& key)>;

    static constexpr float TIME_NEW_BACKGROUND_FADEIN_TIME = 2.0f;
    static constexpr float TIME_OLD_BACKGROUND_FADEOUT_TIME = 2.0f;
    static constexpr float SCALE_CHARACTERS_FACTOR = 0.765f;
    static constexpr float ANIM_TIME_CHARACTER_FADE_IN = 1.0f;
    static constexpr float ANIM_TIME_CHARACTER_FADE_OUT = 0.3f;
    static constexpr float ANIM_TIME_CHARACTER_MOVE_IN = 1.0f;
    static constexpr float ANIM_TIME_ZOOM_IN = 0.7f;
    static constexpr int MAX_CHARACTERS = GameSceneViewState::SLOTS;
    static constexpr float STATIC_CHARACTER_BASE_SCALE = 0.77f;
    static constexpr float ANIMATION_CHARACTER_BASE_SCALE = 0.58f;

    static constexpr float TIME_ZOOM_OUT = 0.5f;
    static constexpr int ZOOMED_SORTING_ORDER = 1;
    static constexpr float ZOOM_SCALE = 1.32f;
    static constexpr float ZOOM_STATIC_Y = -2.32f;
    static constexpr float ZOOM_ANIM_Y_FACTOR = 1.6f;
    static constexpr float BACKGROUND_HEIGHT_PIXELS = 1035.f;
    static constexpr float STATIC_ARRIVAL_PIXELS = 1500.f;
    static constexpr float PARALLAX_RANGE = 6.f;
    static constexpr float PARALLAX_SWAY_TIME = 25.f;
    static constexpr float PARALLAX_PAN_TIME = 5.f;
    static constexpr float GYRO_DIVISOR = 20.f;

    static inline Platform::Handle<GameSceneView> Instance;

    // Builds the stage from the layout "GameSceneView" under `parent` (nullptr: a new root of
    // the current scene), with its weather, and runs the creation. Nullptr (and the reason in
    // the log) when the layout cannot be built.
    static GameSceneView* Create(Platform::GameObject* parent = nullptr);

    // --- given by the gameplay screen ---
    // The chapter session's "npcScaleFactor" (1 when absent).
    std::function<float()> npcScaleFactor;
    // Pictures of places and characters by cache key.
    SpriteLoader spriteLoader;
    bool isGyroParallaxEnabled = false;

    // --- state ---
    Platform::Vector2 res{0, 0}, resTmp{0, 0};
    bool isLandscapeMode = false;
    bool gyroMovementEnabled = false;
    int parallaxDir = 1;
    GameSceneViewState currState, prevState;

    Platform::Handle<Platform::GameObject> imgBackground, imgBackgroundBlurred;
    Platform::SpriteRenderer* sprBackground = nullptr;
    Platform::SpriteRenderer* sprBackgroundBlurred = nullptr;
    // Beside the background in landscape: its blurred, dimmed mirror image fills the bars
    // and, drawn over weather and characters, keeps them inside the stage.
    Platform::SpriteRenderer* sprSideFill[2] = {nullptr, nullptr};
    // Set by CleanForEndOfChapter until the next chapter starts: the last picture goes
    // without the screen-transition cover, which would hide the end panel for a moment.
    bool chapterEnded_ = false;
    Platform::SpriteRenderer* sprBlood = nullptr;
    std::array<Platform::Handle<Platform::GameObject>, MAX_CHARACTERS> imgCharacter{};
    std::array<Platform::SpriteRenderer*, MAX_CHARACTERS> spRenderer{};
    std::array<Platform::Handle<Platform::GameObject>, MAX_CHARACTERS> animCharacter{};
    Platform::Camera* camera = nullptr;
    // Indices into camera->effects; -1 when the camera has no such effect.
    int cameraGrayscale = -1;
    int cameraSepiaTone = -1;
    std::vector<int> cameraColorCorrectionCurves;
    int cameraBlurOptimized = -1;

    std::array<Platform::Vector3, MAX_CHARACTERS> baseLocCharacter{};
    std::array<Platform::Vector3, MAX_CHARACTERS> baseScale{};
    std::array<Platform::Vector3, MAX_CHARACTERS> baseAnimScale{};
    std::array<float, MAX_CHARACTERS> baseLocAnimCharacter_y{};
    float distanceBetweenCharacters = 0;
    bool wasBaseInit = false;
    std::array<Platform::Vector3, MAX_CHARACTERS> drunkCharacterLocation{};
    Platform::Handle<Platform::GameObject> currentSpeakAnimCharacter;

    // --- operations ---
    // Finds the layers under this object and hides the view. Create() runs it.
    bool Bind(std::string& error);
    void EnableDisable(bool v);
    void CustomInit();
    void CustomDone();
    void StartAdding();
    void SetBackgroundParallaxType(int type);
    void SetBackground(const Platform::SpritePtr& sprite);
    void SetNumberOfCharacters(int n);
    void AddCharacterImage(const std::string& characterName, int npc_id, const Platform::SpritePtr& sprite);
    void AddCharacterAnimation(const std::string& characterName, int npc_id, const std::string& animationName);
    void SetFocusOn(const std::string& name);
    void SetZoomInCharacter(const std::string& name);
    void SetHideCharacter(const std::string& name);
    void SetFace(const std::string& face);
    void ForceNoCharacters();
    void SetFilter_Black();
    void SetFilter_Grayscale();
    void SetFilter_Blood();
    void SetFilter_Flashback();
    void SetFilter_Blur();
    void SetFilter_Trauma();
    void SetFilter_Drunk();
    void SetFilter_Thought();
    float Anim_ApplyNewSceneView();
    void StopSpeakAnimation();
    void CleanForEndOfChapter();
    void OnRotationChanged();
    // Places the side fills next to the current background (hidden without one).
    void UpdateSideFills();
    static constexpr float SIDE_FILL_BRIGHTNESS = 0.45f;

    // --- steps of a scene change (scheduled by Anim_ApplyNewSceneView, public for tools) ---
    float Anim_CloseOldBackground();
    float Calc_OpenNewBackground() const;
    void Anim_OpenNewBackground();
    void Anim_SceneAnimNew();
    void DuplicateStaticCharacterToFadeOutPreviousSprite(int x);
    void ZoomIn(int n);
    // Draws character `n` over the others (zoomed) or in line with them again.
    void BringToFront(int n, bool front);
    void ApplyZoomImmediately(int n);
    void ZoomOut(int n);
    void ScrollToCharacter(const std::string& name);
    void ShowTo(int slot, float duration);
    void HideAllCharacters();
    void RemoveAnimationObjects();
    void ClearBackgroundParallax();
    void EnableBackgroundParallax();

    // --- filters ---
    float Anim_CloseSceneFilters();
    void Anim_StartSceneFilters();
    float BlurIn();
    float BlurOut();
    void HideBlurredBack();
    void TraumaEffect();
    void CancelTraumaEffect();
    void InitDrunkEffect();
    void DrunkEffect();
    void CancelDrunkEffect();

    // The float configuration value s.
    float NpcScale() const;
    // Seeds the trauma and drunk jitter (runs are repeatable).
    void SeedRandom(uint32_t seed) { rng_.seed(seed); }

    void Update(float deltaTime) override;

private:
    Platform::GameObject* BackgroundLayer(bool blurred) const;
    // Moves of the background layers, so that clearing the parallax stops exactly those.
    void TrackBackgroundMove(Platform::TweenHandle h);
    void MoveLayerLocal(Platform::GameObject* layer, Platform::Vector2 xy, float duration);
    void StartSwayLeg();
    void StartPanIn();
    void ZoomCopy(Platform::GameObject* obj, int n, bool immediately, float duration);
    void FitBloodOverlay();
    void ApplyScreenSize(Platform::Vector2 size);
    void SetEffect(int index, bool on);
    float Random(float lo, float hi);

    std::vector<Platform::TweenHandle> backgroundMoves_;
    int swayLegsRunning_ = 0;
    Platform::SpritePtr blurredFor_;  // the background whose blurred copy is shown
    std::mt19937 rng_{20240501u};
};

}  // namespace Quillora::GamePlay
