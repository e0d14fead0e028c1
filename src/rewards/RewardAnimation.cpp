/*
 * Plays the chest sequence as a list of timed steps. Play builds the list with its arguments
 * captured, Run carries out one step and schedules the next through the scheduler, and the last
 * step calls Reset, which puts everything back and hides the layer. Reset also serves to break off
 * a running sequence when Play is called again. `playing_` is the shared switch: once it is false,
 * Run schedules nothing more. Bind and the reward template have to be in place before Play,
 * because missing parts are skipped silently.
 */
#include "rewards/RewardAnimation.h"

#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "rewards/RandomRewardView.h"

namespace Quillora::UI {

namespace {
// The waits of the three parts, in order (see Play).
constexpr float WAITS[] = {1.f, 0.35f, 1.5f, 0.85f, 2.25f, 0.85f, 0.35f, 1.f, 0.1f};
}  // namespace

// The waits add up to 8.25 seconds: 3.7 for the opening, 2.25 for the reward and 2.3 for the
// closing. Changing a wait changes the particle's turn as well, since it lasts this long.
float RewardAnimation::TotalSeconds() {
    float total = 0;
    for (float w : WAITS) total += w;
    return total;
}

void RewardAnimation::Bind() {
    Platform::GameObject* go = gameObject();
    if (auto* o = go->Find("ChestClosed")) chestClosed = o->GetComponent<Platform::Image>();
    if (auto* o = go->Find("ChestOpened")) chestOpened = o->GetComponent<Platform::Image>();
    chestParticle = go->Find("ChestParticle");
    coinsParticle = go->Find("CoinsParticle");
}

// The tween belongs to the image, while scaling and lifting belong to its game object. Reset
// therefore has to kill both targets.
void RewardAnimation::Fade(Platform::Image* image, float to, float seconds) {
    if (!image) return;
    Platform::Tweens::Float(
        image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, to, seconds);
}

void RewardAnimation::Play(Kind kind, int amount, std::function<void()> onOpening) {
    // A sequence still running is broken off first, so its pending step cannot run into the new
    // list.
    if (playing_) Reset();
    playing_ = true;
    Platform::Image* closed = chestClosed.Get();
    Platform::Image* opened = chestOpened.Get();
    Platform::GameObject* particle = kind == Kind::Coins ? coinsParticle.Get() : chestParticle.Get();
    Platform::GameObject* openedGo = opened ? opened->gameObject() : nullptr;
    Platform::GameObject* closedGo = closed ? closed->gameObject() : nullptr;
    // The target is worked out from the position at the moment the step runs. The opening moves
    // the chest by -35 and the closing by +35, which brings it back to where it began; each move
    // takes 0.75 seconds and fits into the 0.85 second wait after it.
    auto lift = [openedGo](float dy) {
        if (openedGo) Platform::Tweens::AnchorPosY(openedGo, openedGo->transform.anchoredPosition.y + dy, 0.75f);
    };
    // Each wait counts after its own action, so starting times are running sums: the closed chest
    // fades at 1 second, the opened one appears at 1.35 and the reward comes at 3.7.
    steps_ = {
        // Opening part.
        {WAITS[0],
         [=, this] {
             if (particle) {
                 particle->SetActive(true);
                 // One full turn is spread over the whole sequence.
                 Platform::Tweens::Rotate(particle, particle->transform.localRotation + 360.f, TotalSeconds());
             }
             if (onOpening) onOpening();
             // The opened chest is made transparent before the layer becomes visible, so it does
             // not flash up at the start.
             if (opened) opened->color.a = 0;
             gameObject()->SetActive(true);
             if (closedGo) Platform::Tweens::Scale(closedGo, 1.f, 0.75f);
         }},
        {WAITS[1], [=, this] { Fade(closed, 0, 0.75f); }},
        {WAITS[2], [=, this] { Fade(opened, 1, 0.85f); }},
        {WAITS[3], [=] { lift(-OPENED_LIFT); }},
        // Reward part.
        {WAITS[4], [=, this] { ShowReward(kind, amount); }},
        // Closing part.
        {WAITS[5], [=] { lift(OPENED_LIFT); }},
        {WAITS[6], [=, this] { Fade(opened, 0, 0.75f); }},
        {WAITS[7], [=, this] { Fade(closed, 1, 0.85f); }},
        {WAITS[8],
         [=] {
             if (closedGo) Platform::Tweens::Scale(closedGo, 0.01f, 0.25f);
         }},
        {0, [this] { Reset(); }},
    };
    // The first step runs inside this call, so `onOpening` is called before Play returns.
    Run(0);
}

void RewardAnimation::Run(size_t index) {
    if (index >= steps_.size()) return;
    // The action may reset the animation (the last one does): keep what is needed first.
    const float wait = steps_[index].wait;
    auto action = steps_[index].action;
    action();
    // After the last step Reset has cleared `playing_`, and the chain ends here.
    if (!playing_ || index + 1 >= steps_.size()) return;
    Platform::Handle<RewardAnimation> self(this);
    Platform::Scheduler::Instance().Invoke(this, INVOKE_STEP, wait, [self, index] {
        if (self) self->Run(index + 1);
    });
}

void RewardAnimation::ShowReward(Kind kind, int amount) {
    if (!rewardTemplate) return;
    // The previous reward's view goes; only one "0" lives under the layer.
    if (auto* old = gameObject()->Find("0")) Platform::GameObject::Destroy(old);
    Platform::GameObject* view = Platform::GameObject::Instantiate(*rewardTemplate, gameObject());
    // The name is what the search above finds next time, and it goes into the view's image key, so
    // it must be set before InitReward.
    view->SetName("0");
    view->transform.localScale = {1, 1, 1};
    view->transform.anchoredPosition = {0, 0};
    view->SetActive(true);
    // The empty address makes the view use its built-in sprites. The view hides itself after 2
    // seconds, shortly before the 2.25 second wait of this step is over.
    if (auto* reward = view->GetComponent<RandomRewardView>())
        reward->InitReward("", amount,
                           kind == Kind::Coins ? RandomRewardView::COINS_ICON : RandomRewardView::DAILY_ICON);
}

// Restores the state the first step expects: closed chest opaque but tiny, opened chest
// transparent and at its origin, particles off. The pending step is cancelled first, and each
// tween is killed before its value is set, since a live tween would overwrite it.
void RewardAnimation::Reset() {
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_STEP);
    playing_ = false;
    auto& tweens = Platform::TweenManager::Instance();
    if (chestClosed) {
        tweens.Kill(chestClosed.Get());
        tweens.Kill(chestClosed->gameObject());
        chestClosed->color.a = 1;
        chestClosed->gameObject()->transform.localScale = {0.01f, 0.01f, 1};
    }
    if (chestOpened) {
        tweens.Kill(chestOpened.Get());
        tweens.Kill(chestOpened->gameObject());
        chestOpened->gameObject()->transform.anchoredPosition = {0, 0};
        chestOpened->color.a = 0;
    }
    for (auto* particle : {chestParticle.Get(), coinsParticle.Get()})
        if (particle) {
            tweens.Kill(particle);
            particle->SetActive(false);
        }
    gameObject()->SetActive(false);
}

// Drops whatever is still scheduled for this component, so no step outlives it.
void RewardAnimation::OnDestroy() { Platform::Scheduler::Instance().CancelInvoke(this); }

void RewardAnimation::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(chestClosed);
    remap.Fix(chestOpened);
    remap.Fix(chestParticle);
    remap.Fix(coinsParticle);
    remap.Fix(rewardTemplate);
}

}  // namespace Quillora::UI
