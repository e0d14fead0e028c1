#include "story/GamePlayPhoneCall.h"

#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "story/Placement.h"

namespace Quillora::GamePlay {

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
    if (!wasBaseInit) {
        wasBaseInit = true;
        baseLoc = AnchoredOf(go);
        baseScale = go->transform.localScale;
        if (iconHangup) baseIconHangupLoc = AnchoredOf(iconHangup->gameObject());
        if (iconAnswer) baseIconAnswerLoc = AnchoredOf(iconAnswer->gameObject());
    }
    move_.Kill(false);
    PlaceAt(go, hiddenLoc);
    go->transform.localScale = hiddenScale;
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
    hidden = true;
    move_.Kill(false);
    Platform::GameObject* go = gameObject();
    move_ = Platform::Sequence::Create();
    move_.Insert(0.f, Platform::Tweens::AnchorPosY(go, hiddenLoc.y, 1.0f))
        .Insert(0.f, Platform::Tweens::Scale(go, hiddenScale, 1.0f));
    Platform::Handle<GamePlayPhoneCall> self(this);
    move_.InsertCallback(1.0f, [self] {
        if (!self) return;
        if (self->iconHangup) self->iconHangup->gameObject()->transform.anchoredPosition.x = self->baseIconHangupLoc.x;
        if (self->iconAnswer) self->iconAnswer->gameObject()->transform.anchoredPosition.x = self->baseIconAnswerLoc.x;
    });
    move_.SetTarget(go);
}

void GamePlayPhoneCall::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(imgBackground);
    remap.Fix(iconHangup);
    remap.Fix(iconAnswer);
}

}  // namespace Quillora::GamePlay
