/*
 * Stages one step of a story: characters, background, zoom, parallax, side bars and the blood
 * overlay. Callers start with StartAdding, which moves the present scene into prevState, describe
 * the new scene in currState through the setters, then call Anim_ApplyNewSceneView. That call
 * compares the two states and runs the change in phases: what leaves fades out, the new background
 * opens, then Anim_SceneAnimNew brings in the characters and starts the speaker. Delays go through
 * the scheduler under this object, so EnableDisable(false) and CustomDone can cancel them
 * together. Bind has to succeed before anything else, and CustomInit records the resting positions
 * and scales that zooming and scrolling measure from.
 */
#include "stage/GameSceneView.h"

#include "stage/ReducedMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/world/Camera.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/WorldRenderer.h"
#include "stage/BlurTextureGen.h"
#include "stage/NpcAnimationTemplates.h"
#include "stage/ScreenSize.h"
#include "stage/ScreenTransition.h"

namespace Quillora::GamePlay {

using Platform::Color;
using Platform::GameObject;
using Platform::Scheduler;
using Platform::SkeletonAnimation;
using Platform::SpritePtr;
using Platform::SpriteRenderer;
using Platform::TweenManager;
using Platform::Vector2;
using Platform::Vector3;
namespace Tweens = Platform::Tweens;

namespace {

Scheduler& S() { return Scheduler::Instance(); }

// The tween is registered under the renderer itself, which is why Kill on that renderer stops the
// fade later. Alpha is the one channel written, so a tint set elsewhere survives.
Platform::TweenHandle FadeRenderer(SpriteRenderer* r, float alpha, float duration) {
    return Tweens::Float(
        r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration);
}

Platform::TweenHandle FadeSkeleton(SkeletonAnimation* s, float alpha, float duration) {
    return Tweens::Float(
        s, [s] { return s->skeletonColor.a; }, [s](float a) { s->skeletonColor.a = a; }, alpha, duration);
}

// Gives null both for an empty handle and for an object without a skeleton, so callers need a
// single check before they animate.
SkeletonAnimation* SkeletonOf(const Platform::Handle<GameObject>& h) {
    return h ? h->GetComponent<SkeletonAnimation>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- creation

bool GameSceneView::Bind(std::string& error) {
    // Finds the stage's objects by path and returns false with a reason in error when the layout
    // does not fit. The lookups run to the end even after a miss; the check on error after them
    // keeps a missing object from being dereferenced.
    GameObject* root = gameObject();
    Instance = this;
    currState.Reset();
    prevState.Reset();
    // Keeps the first missing path as the error, so later misses do not overwrite it.
    auto need = [&](const char* path) -> GameObject* {
        GameObject* g = root->Find(path);
        if (!g && error.empty()) error = std::string("the stage has no \"") + path + "\"";
        return g;
    };
    imgBackground = need("Stage/Background");
    imgBackgroundBlurred = need("Stage/BackgroundBlurred");
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
        imgCharacter[i] = need(("Stage/Characters/Character" + std::to_string(i)).c_str());
        spRenderer[i] = imgCharacter[i] ? imgCharacter[i]->GetComponent<SpriteRenderer>() : nullptr;
        // A character slot without a renderer is given one. The background, blurred and blood
        // layers get no such help: Bind fails when theirs is absent.
        if (imgCharacter[i] && !spRenderer[i]) spRenderer[i] = imgCharacter[i]->AddComponent<SpriteRenderer>();
    }
    GameObject* blood = need("Blood");
    GameObject* cam = need("Camera");
    if (!error.empty()) return false;
    sprBackground = imgBackground->GetComponent<SpriteRenderer>();
    sprBackgroundBlurred = imgBackgroundBlurred->GetComponent<SpriteRenderer>();
    // Optional in a layout: without them the bars stay black.
    for (int i = 0; i < 2; ++i)
        if (GameObject* fill = gameObject()->Find(i == 0 ? "Stage/SideFills/Left" : "Stage/SideFills/Right"))
            sprSideFill[i] = fill->GetComponent<SpriteRenderer>();
    sprBlood = blood->GetComponent<SpriteRenderer>();
    camera = cam->GetComponent<Platform::Camera>();
    if (!sprBackground || !sprBackgroundBlurred || !sprBlood || !camera) {
        error = "the stage's layers lack their sprite renderers or camera";
        return false;
    }
    // Effects in the camera's order; the flashback owns the first colour curves, blood the second.
    for (size_t i = 0; i < camera->effects.size(); ++i) {
        const int idx = static_cast<int>(i);
        switch (camera->effects[i].kind) {
            case Platform::ImageEffect::Kind::Grayscale:
                // Effects are remembered by their index in the camera's list. The test for a
                // negative index keeps the first effect of this kind and passes over later ones;
                // sepia and blur work the same way, while colour curves are collected in order.
                if (cameraGrayscale < 0) cameraGrayscale = idx;
                break;
            case Platform::ImageEffect::Kind::Sepia:
                if (cameraSepiaTone < 0) cameraSepiaTone = idx;
                break;
            case Platform::ImageEffect::Kind::ColorCurves:
                cameraColorCorrectionCurves.push_back(idx);
                break;
            case Platform::ImageEffect::Kind::Blur:
                if (cameraBlurOptimized < 0) cameraBlurOptimized = idx;
                break;
        }
    }
    EnableDisable(false);
    imgBackgroundBlurred->SetActive(false);
    res = CurrentScreenSize();
    FitBloodOverlay();
    return true;
}

float GameSceneView::NpcScale() const {
    // A missing callback, zero, a negative number and NaN all give 1, so characters can neither
    // vanish nor be mirrored by a bad factor.
    const float s = npcScaleFactor ? npcScaleFactor() : 1.f;
    return s > 0 ? s : 1.f;
}

GameObject* GameSceneView::BackgroundLayer(bool blurred) const {
    return blurred ? imgBackgroundBlurred.Get() : imgBackground.Get();
}

// ---------------------------------------------------------------- lifecycle

void GameSceneView::EnableDisable(bool v) {
    gameObject()->SetActive(v);
    // A phase of a scene change may still be waiting in the scheduler; cancelling it keeps it from
    // running on a hidden stage.
    if (!v) S().CancelInvoke(this);
}

void GameSceneView::CustomInit() {
    // Puts the stage back to an empty scene for a new chapter. The orientation and the cleared
    // states have to be in place before ClearBackgroundParallax, which reads both to choose where
    // the background rests.
    chapterEnded_ = false;
    if (isGyroParallaxEnabled) Platform::Input::gyro().enabled = true;
    res = CurrentScreenSize();
    isLandscapeMode = res.x > res.y;
    const float s = NpcScale();
    // Resting places are read once, from the untouched layout. Scrolling and zooming move these
    // same objects later, so reading them again at the next chapter would take a shifted place for
    // the base.
    if (!wasBaseInit) {
        wasBaseInit = true;
        for (int i = 0; i < MAX_CHARACTERS; ++i) {
            // Scaling happens about the object's origin, so the height is corrected too: with a
            // factor of 0.8 the slot moves by 0.2 * -2.5 = -0.5 units, with 1.2 it rises by 0.5.
            baseLocCharacter[i] = imgCharacter[i]->transform.localPosition + Vector3{0, (1 - s) * -2.5f, 0};
            baseScale[i] = {s * STATIC_CHARACTER_BASE_SCALE, s * STATIC_CHARACTER_BASE_SCALE, 1};
            baseAnimScale[i] = {s * ANIMATION_CHARACTER_BASE_SCALE, s * ANIMATION_CHARACTER_BASE_SCALE, 1};
        }
        // The gap between the first two slots stands for the gap between all neighbours; ShowTo
        // relies on slots being evenly spaced.
        distanceBetweenCharacters = baseLocCharacter[1].x - baseLocCharacter[0].x;
    }
    sprBackground->sprite.reset();
    sprBackground->color = Color::Black();
    // Forgetting which background the blurred copy belongs to makes the next one build a new copy,
    // even if it is the same picture.
    blurredFor_.reset();
    currState.Reset();
    prevState.Reset();
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
        imgCharacter[i]->transform.localPosition = baseLocCharacter[i];
        imgCharacter[i]->transform.localScale = baseScale[i];
    }
    for (bool blurred : {false, true}) {
        GameObject* l = BackgroundLayer(blurred);
        l->transform.localPosition = {0, 0, l->transform.localPosition.z};
    }
    FitBloodOverlay();
    ClearBackgroundParallax();
    imgBackground->SetActive(false);
    imgBackgroundBlurred->SetActive(false);
    // With the background sprite gone this clears the side bars, which would otherwise still show
    // the last chapter's picture.
    UpdateSideFills();
    HideAllCharacters();
}

void GameSceneView::CustomDone() {
    if (isGyroParallaxEnabled) Platform::Input::gyro().enabled = false;
    RemoveAnimationObjects();
    S().CancelInvoke(this);
}

void GameSceneView::CleanForEndOfChapter() {
    // While this is set, background changes neither cover nor reveal the screen. CustomInit lifts
    // it again.
    chapterEnded_ = true;
    // The state forgets the background, but the sharp sprite stays on its renderer here and
    // remains visible behind the closing panel.
    currState.spBackground.reset();
    imgBackgroundBlurred->SetActive(false);
    for (SpriteRenderer* fill : sprSideFill)
        if (fill) fill->color = Color::Clear();
}

// ---------------------------------------------------------------- setters

void GameSceneView::StartAdding() {
    // The copy has to come before the reset, and both before the setters of the new step: anything
    // set earlier would end up in prevState.
    currState.CopyTo(prevState);
    currState.Reset();
}

void GameSceneView::SetBackgroundParallaxType(int type) { currState.parallaxType = type; }

void GameSceneView::SetBackground(const SpritePtr& sprite) {
    // A null picture is ignored, so a failed lookup does not erase a background already set for
    // this step.
    if (sprite) currState.spBackground = sprite;
}

// Sets the count from which the Add methods continue: after 2, the next character goes into slot
// 2. Values outside the stage are pulled in, so -3 becomes 0.
void GameSceneView::SetNumberOfCharacters(int n) { currState.numberOfCharacters = std::clamp(n, 0, MAX_CHARACTERS); }

// Appends a still character. An id already in the scene is ignored, so the first entry wins and a
// character cannot stand in two slots.
void GameSceneView::AddCharacterImage(const std::string& characterName, int npc_id, const SpritePtr& sprite) {
    for (int i = 0; i < currState.numberOfCharacters; ++i)
        if (currState.chNpcId[i] == npc_id) return;
    // The stage has ten places; an eleventh character is not shown.
    if (currState.numberOfCharacters >= MAX_CHARACTERS) return;
    // The old count is the new slot: with three characters present this fills slot 3 and the count
    // becomes 4.
    const int n = currState.numberOfCharacters++;
    currState.chName[n] = characterName;
    currState.chNpcId[n] = npc_id;
    currState.sp[n] = sprite;
    currState.animations[n].clear();
    currState.isAnim[n] = false;
}

void GameSceneView::AddCharacterAnimation(const std::string& characterName, int npc_id,
                                          const std::string& animationName) {
    // The same id check as for still pictures, across both kinds, so one character cannot be added
    // once as a picture and once as an animation.
    for (int i = 0; i < currState.numberOfCharacters; ++i)
        if (currState.chNpcId[i] == npc_id) return;
    if (currState.numberOfCharacters >= MAX_CHARACTERS) return;
    const int n = currState.numberOfCharacters++;
    currState.chName[n] = characterName;
    currState.chNpcId[n] = npc_id;
    currState.sp[n].reset();
    currState.animations[n] = animationName;
    // This flag decides in later phases whether the slot's own renderer or a separate skeleton
    // object is faded, moved and zoomed.
    currState.isAnim[n] = true;
}

void GameSceneView::SetFocusOn(const std::string& name) { currState.chFocus = name; }

void GameSceneView::SetZoomInCharacter(const std::string& name) {
    // The name is turned into a slot at once, so the character must have been added before this
    // call. The blur is switched on whether or not the name is found.
    currState.zoomed = currState.SlotOf(name);
    currState.filterBlur = true;
}

void GameSceneView::SetHideCharacter(const std::string& name) {
    // Focus is dropped even when the name is unknown, so this step neither scrolls nor starts a
    // speaker unless a focus is set again. The slot is emptied by clearing its name; the count and
    // the other slots stay, so nobody shifts sideways.
    currState.chFocus.clear();
    if (int slot = currState.SlotOf(name); slot >= 0) currState.chName[slot].clear();
}

void GameSceneView::SetFace(const std::string& face) { currState.face = face; }

void GameSceneView::ForceNoCharacters() {
    // Empty names are enough to clear the stage: Anim_ApplyNewSceneView treats each such slot as
    // leaving. The zoom goes too, since it would point at an empty slot.
    currState.zoomed = -1;
    for (auto& n : currState.chName) n.clear();
}

// Like the other setters, these mark the new state and touch nothing on screen; the change shows
// once Anim_ApplyNewSceneView has run.
void GameSceneView::SetFilter_Black() { currState.filterBlack = true; }
void GameSceneView::SetFilter_Grayscale() { currState.filterBlackAndWhite = true; }
void GameSceneView::SetFilter_Blood() { currState.filterBlood = true; }
void GameSceneView::SetFilter_Flashback() { currState.filterFlashback = true; }
void GameSceneView::SetFilter_Blur() { currState.filterBlur = true; }
void GameSceneView::SetFilter_Trauma() { currState.filterTrauma = true; }
void GameSceneView::SetFilter_Drunk() { currState.filterDrunk = true; }
void GameSceneView::SetFilter_Thought() { currState.filterThought = true; }

// ---------------------------------------------------------------- the scene change

float GameSceneView::Anim_ApplyNewSceneView() {
    // Returns the seconds until the characters start to enter. Leaving parts run side by side, so
    // wait is the longest of them; opening follows, so it is added. If leaving takes 0.5 s and
    // opening 1 s, the background opens at 0.5, the characters enter at 1.5, and 1.5 is returned.
    float wait = 0;
    // 1. Characters leaving; an empty slot counts as leaving every time.
    for (int x = 0; x < MAX_CHARACTERS; ++x) {
        // The comparison is slot by slot, so a character who changes places fades out in the old
        // slot and enters as new in the other.
        if (currState.chName[x] == prevState.chName[x] && !currState.chName[x].empty()) continue;
        if (prevState.isAnim[x]) {
            if (SkeletonAnimation* sk = SkeletonOf(animCharacter[x])) {
                GameObject* leaving = sk->gameObject();
                // This fade does not lengthen wait: a newcomer gets an object of its own and can
                // appear while the old skeleton is still fading.
                FadeSkeleton(sk, 0, ANIM_TIME_CHARACTER_FADE_OUT).OnComplete([this, x, leaving] {
                    // A new character may already stand in the slot; forget only this one.
                    if (animCharacter[x] == leaving) animCharacter[x].Reset();
                    if (currentSpeakAnimCharacter == leaving) currentSpeakAnimCharacter.Reset();
                    GameObject::Destroy(leaving);
                });
            }
        } else {
            FadeRenderer(spRenderer[x], 0, ANIM_TIME_CHARACTER_FADE_OUT);
            // A still newcomer reuses this renderer, so the next phase has to wait until the old
            // picture is gone.
            wait = std::max(wait, ANIM_TIME_CHARACTER_FADE_OUT);
        }
    }
    // 2. Background leaving.
    wait = std::max(wait, Anim_CloseOldBackground());
    // 3. Zoom leaving.
    if (prevState.zoomed != currState.zoomed && prevState.zoomed != -1) {
        // This also runs when the zoom passes from one character to another. The added wait lets
        // the first shrink back before Anim_SceneAnimNew enlarges the second.
        ZoomOut(prevState.zoomed);
        wait = std::max(wait, TIME_ZOOM_OUT);
    }
    // 4. A thought is shown over the blurred background.
    if (currState.filterThought) currState.filterBlur = true;
    // 5. Filters leaving.
    wait = std::max(wait, Anim_CloseSceneFilters());
    // 6.-8.
    const float open = Calc_OpenNewBackground();
    auto openBackground = [this] {
        Anim_OpenNewBackground();
        Anim_StartSceneFilters();
    };
    // With nothing to wait for, the background opens inside this call instead of going through the
    // scheduler, and likewise the characters below.
    if (wait > 0) S().Invoke(this, "Anim_OpenNewBackground", wait, openBackground);
    else openBackground();
    if (wait + open > 0) S().Invoke(this, "Anim_SceneAnimNew", wait + open, [this] { Anim_SceneAnimNew(); });
    else Anim_SceneAnimNew();
    return wait + open;
}

float GameSceneView::Anim_CloseOldBackground() {
    // An unchanged background costs no time and leaves its parallax running.
    if (currState.spBackground == prevState.spBackground) return 0;
    if (!prevState.spBackground) {
        // There is no old picture to fade, so the layers go straight to the resting place of the
        // new parallax type. After an old picture, RemoveAnimationObjects does this at the end of
        // the fade, so the move is not seen.
        ClearBackgroundParallax();
        return 0;
    }
    // The end-of-chapter panel is already up: a cover over it would hide it for a moment.
    if (!chapterEnded_)
        if (auto* kit = ScreenTransition::Ensure()) kit->Cover();
    // Characters stay until the old background's time is up. Both calls fall due before the new
    // characters enter, because opening a new background adds its own time on top.
    S().Invoke(this, "HideAllCharacters", TIME_OLD_BACKGROUND_FADEOUT_TIME, [this] { HideAllCharacters(); });
    S().Invoke(this, "RemoveAnimationObjects", TIME_OLD_BACKGROUND_FADEOUT_TIME, [this] { RemoveAnimationObjects(); });
    return TIME_OLD_BACKGROUND_FADEOUT_TIME;
}

float GameSceneView::Calc_OpenNewBackground() const {
    if (currState.spBackground == prevState.spBackground || !currState.spBackground) return 0;
    // In portrait a panning background holds the characters back four seconds more. The pan starts
    // two seconds after the opening, so the picture is already moving when they appear.
    if (currState.parallaxType == 2 && !isLandscapeMode) return TIME_NEW_BACKGROUND_FADEIN_TIME + 4.f;
    return TIME_NEW_BACKGROUND_FADEIN_TIME;
}

void GameSceneView::Anim_OpenNewBackground() {
    // Compares with what the renderer really shows, not with prevState, so a sprite cleared by
    // CustomInit is set again.
    if (sprBackground->sprite != currState.spBackground) {
        if (!currState.spBackground) {
            sprBackground->sprite.reset();
            sprBackground->color = Color::Black();
        } else {
            const SpritePtr& bg = currState.spBackground;
            sprBackground->sprite = bg;
            sprBackground->color = Color::White();
            const float texH = bg->texture ? static_cast<float>(bg->texture->height()) : 0.f;
            // Brings textures of different heights to one height on stage: half of
            // BACKGROUND_HEIGHT_PIXELS gives k = 2. Without a usable height k stays 1, which
            // avoids a division by zero.
            const float k = texH > 0 ? BACKGROUND_HEIGHT_PIXELS / texH : 1.f;
            imgBackground->transform.localScale = {k, k, 1};
            // The blurred copy has fewer texels and needs a larger scale to cover the same area:
            // with downsample 1 and k = 2, kb is 4.
            const float kb = k * static_cast<float>(1 << BlurTextureGen::downsample);
            imgBackgroundBlurred->transform.localScale = {kb, kb, 1};
            // Blurred once per background, never per frame.
            if (blurredFor_ != bg && bg->texture) {
                BlurTextureGen gen;
                Platform::TexturePtr blurred = gen.GenerateBlurredTexture(*bg->texture);
                sprBackgroundBlurred->sprite = Platform::Sprite::Create(blurred, 100.f, {0.5f, 0.5f});
                blurredFor_ = bg;
            }
            sprBackgroundBlurred->color = Color::Clear();
            // Scheduled just when the picture changes, so a step that keeps its background does
            // not restart a sway under way.
            S().Invoke(this, "EnableBackgroundParallax", 2.f, [this] { EnableBackgroundParallax(); });
        }
    }
    imgBackground->SetActive(true);
    // Has to follow the new sprites and scales, from which the side bars take their part of the
    // picture and their size.
    UpdateSideFills();
    if (currState.spBackground != prevState.spBackground) {
        currState.isSceneFadeInEffect = true;
        // Replaces the clear colour set above for a new background, so the blurred layer starts
        // from black when the scene changes.
        sprBackgroundBlurred->color = Color::Black();
        if (!chapterEnded_)
            if (auto* kit = ScreenTransition::Ensure()) kit->Reveal();
    }
}

void GameSceneView::Anim_SceneAnimNew() {
    // The last phase. It fills the slots, then applies zoom, scrolling and speech, which need the
    // characters and their base scales to be in place.
    const float s = NpcScale();
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
        if (currState.chName[i].empty()) continue;
        // prevState may have been emptied by HideAllCharacters since the change began. A character
        // present in both steps then counts as new after a background change, and is faded in or
        // built again.
        const bool isNew = currState.chName[i] != prevState.chName[i];
        if (!currState.isAnim[i]) {
            SpriteRenderer* r = spRenderer[i];
            // The same character in a new pose: the new picture appears at once and a copy with
            // the old one fades out, so there is no gap between the two.
            if (r->sprite != currState.sp[i] && !isNew) DuplicateStaticCharacterToFadeOutPreviousSprite(i);
            r->sprite = currState.sp[i];
            imgCharacter[i]->SetActive(true);
            if (isNew) {
                // A leaving fade on this renderer would go on pulling alpha down while the new
                // fade raises it, so it is stopped first.
                TweenManager::Instance().Kill(r);
                r->color = Color::White().WithAlpha(0);
                FadeRenderer(r, 1, ANIM_TIME_CHARACTER_FADE_IN);
                // The scale is tied to the texture's height so that pictures of different
                // resolution stand equally tall: one with twice STATIC_ARRIVAL_PIXELS gets half
                // the factor. Without a known height the plain factor is used.
                float k = s * SCALE_CHARACTERS_FACTOR;
                const SpritePtr& pic = currState.sp[i];
                if (pic && pic->texture && pic->texture->height() > 0)
                    k = s * SCALE_CHARACTERS_FACTOR * STATIC_ARRIVAL_PIXELS /
                        static_cast<float>(pic->texture->height());
                // Stored as the slot's base, because zooming in and out multiplies or restores
                // this value, not the scale of the moment.
                baseScale[i] = {k, k, 1};
                imgCharacter[i]->transform.localScale = baseScale[i];
                imgCharacter[i]->transform.localPosition = baseLocCharacter[i];
            }
        } else if (isNew) {
            const std::string path = "NpcAnimations/" + currState.animations[i] + "_anim";
            auto tpl = NpcAnimationTemplates::Load(path);
            if (!tpl) {
                // The slot keeps its name but has no skeleton. Later steps check for that: zooming
                // skips it, no speech starts, and ShowTo moves the slot's empty picture instead.
                Platform::LogWarning("CAN'T FIND npcAnimName=" + path);
                continue;
            }
            GameObject* parent = imgCharacter[0]->parent();
            GameObject* obj = parent->AddChild("Npc_" + currState.animations[i]);
            // The slot decides the place across the stage, the template the height and depth. The
            // height is kept because zooming an animated character multiplies its own y.
            obj->transform.localPosition = {baseLocCharacter[i].x, tpl->position.y, tpl->position.z};
            baseLocAnimCharacter_y[i] = tpl->position.y;
            obj->transform.localScale = baseAnimScale[i];
            auto* sk = obj->AddComponent<SkeletonAnimation>();
            sk->skeletonData = tpl->data;
            sk->sortingOrder = spRenderer[i]->sortingOrder;
            // A character animated from the same moment would move in step with its twin.
            sk->SetAnimation("stay", true);
            sk->skeletonColor.a = 0;
            FadeSkeleton(sk, 1, ANIM_TIME_CHARACTER_FADE_IN);
            animCharacter[i] = obj;
        }
        if (currState.zoomed != -1 && prevState.zoomed != -1) ApplyZoomImmediately(i);
    }
    // Zoom changes y and scale while scrolling changes x, so both can run on one character at the
    // same time.
    if (prevState.zoomed != currState.zoomed && currState.zoomed != -1) ZoomIn(currState.zoomed);
    ScrollToCharacter(currState.chFocus);
    Platform::LogInfo("  prevStateCHFOCUS=" + prevState.chFocus + "  currStateCHFOCUS=" + currState.chFocus +
                      "  prevStateFACE=" + prevState.face + "  currStateFACE=" + currState.face);
    std::string& face = currState.face;
    // Face names are reduced to those the animations use: no face or "zoom" becomes "stay",
    // "in-love" becomes "love", and the speaker then plays "love_speak". Being a reference, the
    // result is also written back to the state.
    if (face == "zoom" || face.empty()) face = "stay";
    else if (face == "inlove" || face == "in-love") face = "love";
    // The handle is set again just for an animated character in focus. A still speaker leaves it
    // empty, and StopSpeakAnimation then does nothing.
    currentSpeakAnimCharacter.Reset();
    if (int slot = currState.SlotOf(currState.chFocus); slot >= 0 && currState.isAnim[slot]) {
        if (SkeletonAnimation* sk = SkeletonOf(animCharacter[slot])) {
            currentSpeakAnimCharacter = animCharacter[slot];
            sk->SetAnimation(face + "_speak", true);
        }
    }
}

void GameSceneView::DuplicateStaticCharacterToFadeOutPreviousSprite(int x) {
    GameObject* slot = imgCharacter[x].Get();
    GameObject* copy = GameObject::Instantiate(*slot, slot->parent());
    copy->SetName(slot->name() + "_fade");
    copy->transform.localScale = slot->transform.localScale;
    // A small step in depth keeps the copy and the original from lying in the same plane.
    copy->transform.localPosition.z = slot->transform.localPosition.z - 0.1f;
    auto* r = copy->GetComponent<SpriteRenderer>();
    r->sprite = prevState.sp[x];
    TweenManager::Instance().Kill(copy);
    FadeRenderer(r, 0, ANIM_TIME_CHARACTER_FADE_IN).OnComplete([copy] { GameObject::Destroy(copy); });
    // The copy has to follow the zoom of the picture it covers, or the two would drift apart
    // during the fade: animated when the zoom starts in this step, at once when it was already on.
    if (prevState.zoomed != currState.zoomed && currState.zoomed != -1) ZoomCopy(copy, x, false, ANIM_TIME_ZOOM_IN);
    if (prevState.zoomed != -1 && currState.zoomed != -1) ZoomCopy(copy, x, true, 0);
}

// ---------------------------------------------------------------- zoom and focus

void GameSceneView::ZoomCopy(GameObject* obj, int n, bool immediately, float duration) {
    // Measured from the base scale, not the current one, so zooming twice does not enlarge twice.
    const Vector3 scale{baseScale[n].x * ZOOM_SCALE, baseScale[n].y * ZOOM_SCALE, baseScale[n].z};
    if (immediately) {
        obj->transform.localPosition.y = ZOOM_STATIC_Y;
        obj->transform.localScale = scale;
        return;
    }
    Tweens::LocalMoveY(obj, ZOOM_STATIC_Y, duration);
    Tweens::Scale(obj, scale, duration);
}

void GameSceneView::BringToFront(int n, bool front) {
    if (n < 0 || n >= MAX_CHARACTERS) return;
    // A zoomed speaker grows over its neighbours, so it must be drawn over them too.
    const int order = front ? ZOOMED_SORTING_ORDER : 0;
    // Both the slot's picture and its skeleton object are collected, so the order is right
    // whichever is in use. Going back sets order 0 and does not restore an earlier value.
    std::vector<Platform::WorldRenderer*> renderers;
    if (GameObject* g = imgCharacter[n].Get()) g->GetComponentsInChildren(renderers, true);
    if (GameObject* a = animCharacter[n].Get()) a->GetComponentsInChildren(renderers, true);
    for (Platform::WorldRenderer* r : renderers) r->sortingOrder = order;
}

void GameSceneView::ZoomIn(int n) {
    if (n < 0 || n >= MAX_CHARACTERS) return;
    // With reduced motion the character takes its enlarged size and place without a tween.
    if (ReducedMotion::Enabled()) {
        BringToFront(n, true);
        ApplyZoomImmediately(n);
        return;
    }
    BringToFront(n, true);
    if (!currState.isAnim[n]) {
        ZoomCopy(imgCharacter[n].Get(), n, false, ANIM_TIME_ZOOM_IN);
    } else if (GameObject* a = animCharacter[n].Get()) {
        // Still characters share one zoomed height; an animated one keeps a height relative to its
        // template, since templates place their figures differently.
        Tweens::LocalMoveY(a, baseLocAnimCharacter_y[n] * ZOOM_ANIM_Y_FACTOR, ANIM_TIME_ZOOM_IN);
        Tweens::Scale(a, Vector3{baseAnimScale[n].x * ZOOM_SCALE, baseAnimScale[n].y * ZOOM_SCALE, baseAnimScale[n].z},
                      ANIM_TIME_ZOOM_IN);
    }
}

void GameSceneView::ApplyZoomImmediately(int n) {
    if (n < 0 || n >= MAX_CHARACTERS) return;
    // Writes the end values that ZoomIn would reach by tweening, so both ways must use the same
    // factors.
    BringToFront(n, true);
    if (!currState.isAnim[n]) {
        ZoomCopy(imgCharacter[n].Get(), n, true, 0);
    } else if (GameObject* a = animCharacter[n].Get()) {
        a->transform.localPosition.y = baseLocAnimCharacter_y[n] * ZOOM_ANIM_Y_FACTOR;
        a->transform.localScale = {baseAnimScale[n].x * ZOOM_SCALE, baseAnimScale[n].y * ZOOM_SCALE,
                                   baseAnimScale[n].z};
    }
}

void GameSceneView::ZoomOut(int n) {
    if (n < 0 || n >= MAX_CHARACTERS) return;
    // Back in line once it has shrunk to its neighbours' size.
    S().Invoke(this, "ZoomOutToLine" + std::to_string(n), TIME_ZOOM_OUT, [this, n] {
        // Checked when the delay is over, not when it starts: if a new step has zoomed the same
        // character again meanwhile, it must stay in front.
        if (currState.zoomed != n) BringToFront(n, false);
    });
    if (!currState.isAnim[n]) {
        GameObject* g = imgCharacter[n].Get();
        Tweens::LocalMoveY(g, baseLocCharacter[n].y, TIME_ZOOM_OUT);
        Tweens::Scale(g, baseScale[n], TIME_ZOOM_OUT);
    } else if (GameObject* a = animCharacter[n].Get()) {
        Tweens::LocalMoveY(a, baseLocAnimCharacter_y[n], TIME_ZOOM_OUT);
        Tweens::Scale(a, baseAnimScale[n], TIME_ZOOM_OUT);
    }
}

void GameSceneView::ScrollToCharacter(const std::string& name) {
    if (name.empty()) return;
    // An unknown or hidden name leaves the row where it is.
    const int slot = currState.SlotOf(name);
    if (slot < 0) return;
    ShowTo(slot, ANIM_TIME_CHARACTER_MOVE_IN);
}

void GameSceneView::ShowTo(int slot, float duration) {
    // Shifts the whole row until the wanted slot stands where slot 0 rests. With slots at 0, 4 and
    // 8, showing slot 2 subtracts 8 and gives -8, -4 and 0. Targets come from the base places, so
    // repeated calls do not add up.
    for (int j = 0; j < MAX_CHARACTERS; ++j) {
        GameObject* g = (currState.isAnim[j] && animCharacter[j]) ? animCharacter[j].Get() : imgCharacter[j].Get();
        Tweens::LocalMoveX(g, baseLocCharacter[j].x - distanceBetweenCharacters * static_cast<float>(slot), duration);
    }
}

void GameSceneView::StopSpeakAnimation() {
    SkeletonAnimation* sk = SkeletonOf(currentSpeakAnimCharacter);
    if (!sk) return;
    const std::string& name = sk->AnimationName();
    // Cuts the talking suffix off to get the quiet animation, so "love_speak" becomes "love". A
    // name without the suffix is already quiet, which makes a second call harmless.
    const size_t at = name.find("_speak");
    if (at == std::string::npos) return;
    // A character without the quiet face keeps talking rather than freezing.
    sk->SetAnimation(name.substr(0, at), true);
}

// ---------------------------------------------------------------- clearing

void GameSceneView::HideAllCharacters() {
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
        // A running fade would write alpha again in the next frame and bring the character back,
        // so it is stopped before alpha is set.
        TweenManager::Instance().Kill(spRenderer[i]);
        spRenderer[i]->color.a = 0;
        // Once the stage is cleared, nobody may count as still standing: with these names left,
        // Anim_SceneAnimNew would not fade a returning character in or rebuild its skeleton.
        prevState.chName[i].clear();
        prevState.chNpcId[i] = -1;
        imgCharacter[i]->SetActive(false);
    }
}

void GameSceneView::RemoveAnimationObjects() {
    for (auto& a : animCharacter) {
        if (GameObject* g = a.Get()) GameObject::Destroy(g);
        a.Reset();
    }
    currentSpeakAnimCharacter.Reset();
    // The background layers go to rest together with the characters, ready for the next picture.
    ClearBackgroundParallax();
}

// ---------------------------------------------------------------- parallax

void GameSceneView::TrackBackgroundMove(Platform::TweenHandle h) {
    // Sway adds two handles per leg for as long as the scene stands; dropping the finished ones
    // keeps the list short.
    std::erase_if(backgroundMoves_, [](const Platform::TweenHandle& t) { return !t.IsActive(); });
    backgroundMoves_.push_back(std::move(h));
}

void GameSceneView::MoveLayerLocal(GameObject* layer, Vector2 xy, float duration) {
    // Depth is kept, so a sideways move cannot change which layer lies in front. The move is
    // tracked so that ClearBackgroundParallax can end it.
    const Vector3 to{xy.x, xy.y, layer->transform.localPosition.z};
    TrackBackgroundMove(Tweens::LocalMove(layer, to, duration));
}

void GameSceneView::ClearBackgroundParallax() {
    // Moves are stopped before the layers are placed, or a running tween would carry them away
    // again.
    for (auto& h : backgroundMoves_) h.Kill();
    backgroundMoves_.clear();
    swayLegsRunning_ = 0;
    if (isGyroParallaxEnabled) gyroMovementEnabled = true;
    float x = 0;
    // A pan in portrait begins at the side, so that is its resting place. Gyro movement stays off
    // until the pan has ended, since both write x.
    if (currState.parallaxType == 2 && !isLandscapeMode) {
        x = PARALLAX_RANGE;
        gyroMovementEnabled = false;
    }
    const Vector3& own = gameObject()->transform.localPosition;
    for (bool blurred : {false, true}) BackgroundLayer(blurred)->transform.localPosition = {x, own.y, own.z};
    parallaxDir = 1;
}

void GameSceneView::EnableBackgroundParallax() {
    // The player asked for a still stage: the background rests where a cleared parallax puts it.
    if (ReducedMotion::Enabled()) return;
    // Type 1 sways from side to side, type 2 pans in once; other values leave the background at
    // rest.
    if (currState.parallaxType == 1) {
        StartSwayLeg();
    } else if (currState.parallaxType == 2) {
        if (isLandscapeMode) ClearBackgroundParallax();
        else StartPanIn();
    }
}

void GameSceneView::StartSwayLeg() {
    const float x = parallaxDir == 1 ? PARALLAX_RANGE : -PARALLAX_RANGE;
    // Set before the tweens start, since each finished layer counts it down: the first arrival
    // leaves 1 and returns, the second leaves 0, turns the direction and starts the next leg.
    swayLegsRunning_ = 2;
    for (bool blurred : {false, true}) {
        GameObject* l = BackgroundLayer(blurred);
        auto h = Tweens::LocalMoveX(l, x, PARALLAX_SWAY_TIME);
        // The next leg starts once, when both layers have arrived.
        h.OnComplete([this] {
            if (--swayLegsRunning_ > 0) return;
            parallaxDir = parallaxDir == 1 ? 0 : 1;
            StartSwayLeg();
        });
        TrackBackgroundMove(h);
    }
}

void GameSceneView::StartPanIn() {
    for (bool blurred : {false, true}) {
        GameObject* l = BackgroundLayer(blurred);
        l->transform.localPosition.x = PARALLAX_RANGE;
        auto h = Tweens::LocalMoveX(l, 0, PARALLAX_PAN_TIME);
        // One callback is enough because both layers take the same time; the sharp one hands x
        // back to the gyro.
        if (!blurred)
            h.OnComplete([this] {
                if (isGyroParallaxEnabled) gyroMovementEnabled = true;
            });
        TrackBackgroundMove(h);
    }
}

void GameSceneView::OnRotationChanged() {
    // Landscape does not pan, so a move begun in portrait ends here. Turning to portrait changes
    // nothing at this point.
    if (isLandscapeMode) ClearBackgroundParallax();
}

void GameSceneView::UpdateSideFills() {
    // Fills the bars beside the background from its blurred copy. Without a background, a blurred
    // sprite or a texture width, the bars turn clear and the method stops before the divisions
    // below.
    const SpritePtr& bg = sprBackground->sprite;
    const Platform::SpritePtr& blurred = sprBackgroundBlurred->sprite;
    const bool usable = bg && bg->texture && blurred && blurred->texture && bg->texture->width() > 0;
    for (SpriteRenderer* fill : sprSideFill)
        if (fill && !usable) fill->color = Color::Clear();
    if (!usable) return;
    // The blurred copy is of the whole texture, the background sprite a region of it: the
    // part of the picture outside that region is the natural extension into the bars.
    const float d = static_cast<float>(blurred->texture->width()) / static_cast<float>(bg->texture->width());
    // The region is given in texels of the sharp texture; d turns them into texels of the blurred
    // one. For widths of 2048 and 1024, d is 0.5.
    const Platform::Rect r = bg->rect;
    const float texW = static_cast<float>(bg->texture->width());
    const float k = imgBackground->transform.localScale.x;
    // Half the visible width in world units: 1000 texels at scale 2 and 100 pixels per unit make
    // 20 units, so 10 to either side.
    const float halfWidth = r.width * k / bg->pixelsPerUnit / 2.f;
    const float x0 = imgBackground->transform.localPosition.x;
    // Texels left over on each side: a region from 300 to 1300 in a texture 2000 wide leaves 300
    // and 700. Both reach a quarter of its width, 250, so both bars show real picture.
    const float room[2] = {r.x, texW - r.x - r.width};
    for (int i = 0; i < 2; ++i) {
        SpriteRenderer* fill = sprSideFill[i];
        if (!fill) continue;
        // A copy of the sprite shares the texture but has its own region. Cropping the blurred
        // sprite itself would crop the blurred background as well.
        auto part = std::make_shared<Platform::Sprite>(*blurred);
        part->pixelsPerUnit = blurred->pixelsPerUnit;
        auto& t = fill->gameObject()->transform;
        t.localScale = imgBackgroundBlurred->transform.localScale;
        if (room[i] >= r.width / 4.f) {
            // The picture goes on beside the region: show what lies there.
            const float x = i == 0 ? 0.f : r.x + r.width;
            part->rect = {x * d, r.y * d, room[i] * d, r.height * d};
            // The pivot sits on the inner edge, so placing the bar at the region's border joins
            // the two whatever the bar's width.
            part->pivot = {i == 0 ? 1.f : 0.f, 0.5f};
            fill->flipX = false;
            t.localPosition = {x0 + (i == 0 ? -halfWidth : halfWidth), 0, 0};
        } else {
            // Nothing beyond the region: its mirror image continues the edge instead.
            part->rect = {r.x * d, r.y * d, r.width * d, r.height * d};
            part->pivot = {0.5f, 0.5f};
            fill->flipX = true;
            // The mirrored piece is as wide as the region and pivots in its middle, so it stands
            // one full width away: with halfWidth 10 the right one is centred at 20 and reaches
            // from 10 to 30.
            t.localPosition = {x0 + (i == 0 ? -2.f * halfWidth : 2.f * halfWidth), 0, 0};
        }
        fill->sprite = part;
        fill->color = Color{SIDE_FILL_BRIGHTNESS, SIDE_FILL_BRIGHTNESS, SIDE_FILL_BRIGHTNESS, 1.f};
    }
}

void GameSceneView::ApplyScreenSize(Vector2 size) {
    res = size;
    // Has to be updated before OnRotationChanged, which reads it to decide whether parallax must
    // stop.
    isLandscapeMode = size.x > size.y;
    FitBloodOverlay();
    OnRotationChanged();
}

void GameSceneView::Update(float /*deltaTime*/) {
    resTmp = CurrentScreenSize();
    // The size is compared in each update, so a rotation or resize is picked up without an event.
    if (resTmp != res) ApplyScreenSize(resTmp);
    if (!isLandscapeMode && gyroMovementEnabled && isGyroParallaxEnabled) {
        // Tilting shifts the background within the parallax range, where the clamp stops it. The
        // new x comes from the sharp layer and goes to both, so the blurred copy cannot drift away
        // from it.
        const float rate = Platform::Input::gyro().rotationRate.y;
        const float x =
            std::clamp(imgBackground->transform.localPosition.x + rate / GYRO_DIVISOR, -PARALLAX_RANGE, PARALLAX_RANGE);
        for (bool blurred : {false, true}) BackgroundLayer(blurred)->transform.localPosition.x = x;
    }
}

void GameSceneView::FitBloodOverlay() {
    if (!sprBlood || !camera || !sprBlood->sprite) return;
    // The overlay frames whatever the camera shows, in either orientation.
    const Platform::Rect view = camera->WorldBounds(CurrentScreenSize());
    const Vector2 size = sprBlood->LocalSize();
    // An overlay without size would lead to a division by zero below.
    if (size.x <= 0 || size.y <= 0) return;
    GameObject* g = sprBlood->gameObject();
    // Two percent larger than the view so that no gap shows at the rim: a view 10 wide and an
    // overlay 5 wide give 10 / 5 * 1.02 = 2.04.
    g->transform.localScale = {view.width / size.x * 1.02f, view.height / size.y * 1.02f, 1};
}

float GameSceneView::Random(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

void GameSceneView::SetEffect(int index, bool on) {
    // A negative index means the camera has no such effect, so the request is dropped and callers
    // need not check first.
    if (camera && index >= 0) camera->SetEffectEnabled(static_cast<size_t>(index), on);
}

}  // namespace Quillora::GamePlay
