/*
 * Runs the call screen around the hidden flag and one sequence, move_. CustomInit has to come
 * first: it records the resting places and puts the phone off screen, and the show and hide
 * animations then run between those two places. Each stops the running sequence before it starts
 * its own changes, so two never drive the same transforms. Icons moved by a show are put back by
 * ResetIcons, at the end of a hide or in CustomInit.
 */
#include "story/GamePlayPhoneCall.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "stage/ReducedMotion.h"
#include "story/Placement.h"

namespace Quillora::GamePlay {

// The loaded tree passes to parent, so the returned pointer is only a view of it. A failed load or
// a missing parent is logged and gives null.
GamePlayPhoneCall* GamePlayPhoneCall::Create(Platform::GameObject* parent, int siblingIndex) {
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    if (!parent) {
        Platform::LogError("the call phone needs a parent to live under");
        return nullptr;
    }
    return parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<GamePlayPhoneCall>();
}

void GamePlayPhoneCall::Awake() {
    instance = this;
    Bind();
    gameObject()->SetActive(false);
}

void GamePlayPhoneCall::OnDestroy() {
    // A newer phone may have taken over instance, and its registration must survive the end of
    // this one.
    if (instance == this) instance.Reset();
}

void GamePlayPhoneCall::Bind() {
    Platform::GameObject* go = gameObject();
    if (auto* o = go->Find("Screen/Background")) imgBackground = o->GetComponent<Platform::Image>();
    if (auto* o = go->Find("Screen/Icons/IconHangup")) iconHangup = o->GetComponent<Platform::Image>();
    if (auto* o = go->Find("Screen/Icons/IconAnswer")) iconAnswer = o->GetComponent<Platform::Image>();
    if (!iconHangup || !iconAnswer) Platform::LogError("GamePlayPhoneCall layout lacks its call icons");
}

void GamePlayPhoneCall::CustomInit() {
    Platform::GameObject* go = gameObject();
    // The resting place is read once, before the phone is first moved. Read again on a later call
    // it could be the hidden place, and the show would then end off screen.
    if (!wasBaseInit) {
        wasBaseInit = true;
        baseLoc = AnchoredOf(go);
        baseScale = go->transform.localScale;
        if (iconHangup) baseIconHangupLoc = AnchoredOf(iconHangup->gameObject());
        if (iconAnswer) baseIconAnswerLoc = AnchoredOf(iconAnswer->gameObject());
    }
    // Stopped before placing, or the old sequence would go on moving the phone away from
    // hiddenLoc.
    move_.Kill(false);
    PlaceAt(go, hiddenLoc);
    go->transform.localScale = hiddenScale;
    // A fade cut short leaves nothing half drawn for the next call.
    if (auto* group = go->GetComponent<Platform::CanvasGroup>()) group->alpha = 1.f;
    ResetIcons();
    // The built-in picture stays as the layout drew it when the resource is not packed.
    if (imgBackground && Platform::LayoutLoader::spriteProvider())
        if (auto sprite = Platform::LayoutLoader::spriteProvider()(BACKGROUND_RESOURCE)) imgBackground->sprite = sprite;
    hidden = true;
    go->SetActive(false);
}

void GamePlayPhoneCall::ShowPhoneInAnim() {
    if (!hidden) return;
    hidden = false;
    move_.Kill(false);
    Platform::GameObject* go = gameObject();
    go->SetActive(true);
    if (ReducedMotion::Enabled()) {
        FadeInPlace();
        return;
    }
    // The slide takes 0 to 1.0 s and the growth 0.7 to 1.2 s, so they overlap by 0.3 s. The answer
    // icon then leaves from 1.2 to 1.7 s, and the hang-up icon reaches x 0 between 1.4 and 1.6 s.
    move_ = Platform::Sequence::Create();
    move_.Insert(0.f, Platform::Tweens::AnchorPosY(go, baseLoc.y, 1.0f))
        .Insert(0.7f, Platform::Tweens::Scale(go, baseScale, 0.5f));
    if (iconAnswer)
        move_.Insert(1.2f, Platform::Tweens::AnchorPosX(iconAnswer->gameObject(), ANSWER_ICON_AWAY_X, 0.5f));
    if (iconHangup) move_.Insert(1.4f, Platform::Tweens::AnchorPosX(iconHangup->gameObject(), 0.f, 0.2f));
    move_.SetTarget(go);
}

void GamePlayPhoneCall::HidePhoneOutAnim() {
    if (hidden) return;
    // Set at the start rather than at the end, so a second call during the slide does nothing and
    // a new show can interrupt it.
    hidden = true;
    move_.Kill(false);
    Platform::GameObject* go = gameObject();
    Platform::Handle<GamePlayPhoneCall> self(this);
    if (ReducedMotion::Enabled()) {
        // Out of sight by its opacity, then put where a slid-out phone rests, whole again.
        move_ = Platform::Sequence::Create();
        move_.Insert(0.f, ReducedMotion::Fade(go, 1.f, 0.f, 1.0f));
        // A moment after the fade, so that it is never seen moving.
        move_.InsertCallback(1.05f, [self] {
            if (!self) return;
            Platform::GameObject* g = self->gameObject();
            PlaceAt(g, self->hiddenLoc);
            g->transform.localScale = self->hiddenScale;
            ReducedMotion::Group(g)->alpha = 1.f;
            self->ResetIcons();
        });
        move_.SetTarget(go);
        return;
    }
    move_ = Platform::Sequence::Create();
    move_.Insert(0.f, Platform::Tweens::AnchorPosY(go, hiddenLoc.y, 1.0f))
        .Insert(0.f, Platform::Tweens::Scale(go, hiddenScale, 1.0f));
    // The icons go back only when the slide is over, so they are not seen jumping while the phone
    // is still leaving.
    move_.InsertCallback(1.0f, [self] {
        if (self) self->ResetIcons();
    });
    move_.SetTarget(go);
}

void GamePlayPhoneCall::ResetIcons() {
    // Of the position only x is restored, as the slides change nothing else. An icon without a
    // CanvasGroup was not faded and does not get one here.
    for (auto [icon, x] :
         {std::pair{iconHangup.Get(), baseIconHangupLoc.x}, std::pair{iconAnswer.Get(), baseIconAnswerLoc.x}})
        if (icon) {
            icon->gameObject()->transform.anchoredPosition.x = x;
            if (auto* group = icon->gameObject()->GetComponent<Platform::CanvasGroup>()) group->alpha = 1.f;
        }
}

void GamePlayPhoneCall::FadeInPlace() {
    // The call comes up where it rests and is taken by cross-fades: the answer icon fades
    // away, and the hang-up icon fades out and back in at the middle, at the slide's times.
    Platform::GameObject* go = gameObject();
    PlaceAt(go, baseLoc);
    go->transform.localScale = baseScale;
    // Made transparent at once, because the phone already stands in its resting place and must not
    // show before the fade.
    ReducedMotion::Group(go)->alpha = 0.f;
    move_ = Platform::Sequence::Create();
    move_.Insert(0.f, ReducedMotion::Fade(go, 0.f, 1.f, 0.7f));
    Platform::Handle<GamePlayPhoneCall> self(this);
    if (iconAnswer) {
        Platform::GameObject* a = iconAnswer->gameObject();
        move_.Insert(1.2f, ReducedMotion::Fade(a, 1.f, 0.f, 0.15f));
        move_.InsertCallback(1.4f, [self] {
            if (!self || !self->iconAnswer) return;
            // Where the slide leaves it, out of the way, and whole for the hang-up's return.
            Platform::GameObject* icon = self->iconAnswer->gameObject();
            icon->transform.anchoredPosition.x = ANSWER_ICON_AWAY_X;
            ReducedMotion::Group(icon)->alpha = 1.f;
        });
    }
    if (iconHangup) {
        Platform::GameObject* h = iconHangup->gameObject();
        move_.Insert(1.2f, ReducedMotion::Fade(h, 1.f, 0.f, 0.15f));
        // The icon has been transparent since 1.35 s, so its jump to the middle is not seen.
        move_.InsertCallback(1.4f, [self] {
            if (self && self->iconHangup) self->iconHangup->gameObject()->transform.anchoredPosition.x = 0.f;
        });
        move_.Insert(1.4f, ReducedMotion::Fade(h, 0.f, 1.f, 0.2f));
    }
    move_.SetTarget(go);
}

void GamePlayPhoneCall::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(imgBackground);
    remap.Fix(iconHangup);
    remap.Fix(iconAnswer);
}

}  // namespace Quillora::GamePlay
