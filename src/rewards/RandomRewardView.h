#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Quillora::UI {

// The reward rising out of the chest: its icon grows in and lifts, "x" + amount fades in,
// and after two seconds the view hides.
//   Layout: Icon (Image), Amount (Text)
class RandomRewardView : public Platform::ComponentT<RandomRewardView> {
public:
    static constexpr const char* DAILY_ICON = "daily_chest_reward_icon";
    static constexpr const char* COINS_ICON = "coins_chest_reward_icon";
    static constexpr const char* INVOKE_HIDE = "HideReward";

    Platform::Handle<Platform::Image> iconImage;
    Platform::Handle<Platform::Text> amountText;
    Platform::SpritePtr starsSprite;
    Platform::SpritePtr coinsSprite;
    std::string imageKey;

    void Bind();
    void InitReward(const std::string& imgURL, int amount, const std::string& name);

    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Animate();
};

}  // namespace Quillora::UI
