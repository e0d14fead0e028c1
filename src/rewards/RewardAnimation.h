#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Image;
}

namespace Quillora::UI {

// The one chest animation every reward of the free-energy screen ends in: the chest grows in
// and opens, the reward rises out of it for a while, the chest closes and shrinks away.
// Three parts (opening, reward, closing) run one after another, each step waiting before the
// next; the layer blocks taps while it runs.
//   Layout: ChestParticle, CoinsParticle, ChestClosed (Image), ChestOpened (Image)
class RewardAnimation : public Platform::ComponentT<RewardAnimation> {
public:
    enum class Kind { Energy, Coins };
    static constexpr const char* INVOKE_STEP = "RewardAnimationStep";
    static constexpr float OPENED_LIFT = 35.f;

    Platform::Handle<Platform::Image> chestClosed;
    Platform::Handle<Platform::Image> chestOpened;
    Platform::Handle<Platform::GameObject> chestParticle;
    Platform::Handle<Platform::GameObject> coinsParticle;
    // The reward view's template (a RandomRewardView).
    Platform::Handle<Platform::GameObject> rewardTemplate;

    void Bind();
    // `onOpening` runs at the start (the screen reloads its calendar there for energy).
    void Play(Kind kind, int amount, std::function<void()> onOpening);
    bool IsPlaying() const { return playing_; }
    // Seconds from Play to the end of the closing part.
    static float TotalSeconds();

    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    struct Step {
        float wait;  // after this step's action, before the next one
        std::function<void()> action;
    };
    void Run(size_t index);
    void Reset();
    void Fade(Platform::Image* image, float to, float seconds);
    void ShowReward(Kind kind, int amount);

    std::vector<Step> steps_;
    bool playing_ = false;
};

}  // namespace Quillora::UI
