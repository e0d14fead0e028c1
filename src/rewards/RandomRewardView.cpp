/*
 * Shows one reward and hides it again. InitReward chooses the picture, puts the icon and the
 * amount into their starting state and hands over to Animate, which starts the tweens and the
 * timed hide. A picture from the network arrives on its own later, so the animation does not wait
 * for it. The handles have to be set, by Bind or by remapping, before InitReward, since a part
 * without its handle is skipped.
 */
#include "rewards/RandomRewardView.h"

#include "app/GameManager.h"
#include "cache/AssetCache.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

void RandomRewardView::Bind() {
    if (auto* o = gameObject()->Find("Icon")) iconImage = o->GetComponent<Platform::Image>();
    if (auto* o = gameObject()->Find("Amount")) amountText = o->GetComponent<Platform::Text>();
}

void RandomRewardView::InitReward(const std::string& imgURL, int amount, const std::string& name) {
    imageKey = "chest_reward_";
    // The object's name is part of the key, so views with different names do not share a cache
    // entry: COINS_ICON on an object called "0" gives "chest_reward_coins_chest_reward_icon_0".
    imageKey.append(name).append("_").append(gameObject()->name());
    if (!imgURL.empty() && Helpers::AssetCache::Instance) {
        Platform::Handle<RandomRewardView> self(this);
        Helpers::AssetCache::Instance->EnqueueOneResAndWait(
            imageKey, imgURL,
            [self, imgURL, amount, name](bool ok) {
                // The download can end after the view was destroyed, which the handle reveals.
                if (!self) return;
                if (!ok) {
                    if (GameManager::Instance)
                        GameManager::Instance->Response_ErrorRetry(0, [self, imgURL, amount, name] {
                            // A retry repeats the whole InitReward with the same arguments, so the
                            // animation starts over too.
                            if (self) self->InitReward(imgURL, amount, name);
                        });
                    return;
                }
                if (self->iconImage && Helpers::AssetCache::Instance)
                    self->iconImage->sprite = Helpers::AssetCache::Instance->LoadSprite(self->imageKey);
            },
            false);
    } else if (iconImage) {
        // Without an address, or without a cache to load through, a built-in sprite is used. Only
        // COINS_ICON selects the coins; every other name, DAILY_ICON included, gets the stars.
        iconImage->sprite = name == COINS_ICON ? coinsSprite : starsSprite;
    }
    if (amountText) {
        amountText->text = std::string("x").append(std::to_string(amount));
        // Alpha 0 here and scale 0 below are the values the tweens start from, so both must be set
        // before Animate.
        amountText->color.a = 0;
    }
    if (iconImage) iconImage->gameObject()->transform.localScale = {0, 0, 1};
    Animate();
}

void RandomRewardView::Animate() {
    if (iconImage) {
        Platform::GameObject* icon = iconImage->gameObject();
        Platform::Tweens::Scale(icon, 1.f, 0.5f);
        Platform::Tweens::AnchorPosY(icon, icon->transform.anchoredPosition.y + 5.f, 0.5f);
    }
    if (amountText) {
        Platform::Text* text = amountText.Get();
        Platform::Tweens::Float(
            text, [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 1.f, 0.5f);
    }
    Platform::Handle<RandomRewardView> self(this);
    // The tweens take half a second, which leaves the reward at rest for about one and a half
    // seconds before it hides.
    Platform::Scheduler::Instance().Invoke(this, INVOKE_HIDE, 2.f, [self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void RandomRewardView::OnDestroy() { Platform::Scheduler::Instance().CancelInvoke(this); }

void RandomRewardView::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(iconImage);
    remap.Fix(amountText);
}

}  // namespace Quillora::UI
