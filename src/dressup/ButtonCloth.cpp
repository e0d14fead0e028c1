/*
 * Fills one card of the dress-up grid and fetches its thumbnail. The item has to be stored before
 * the price is set, because the price reads the stored item to choose its currency. The picture
 * arrives later through the asset cache, and imageUrl ties a late answer to what the card shows
 * now.
 */
#include "dressup/ButtonCloth.h"

#include "platform/core/Strings.h"

#include "app/GameManager.h"
#include "app/UiFind.h"
#include "cache/AssetCache.h"
#include "platform/engine/PackedSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Assets::Scripts::DressUp {

Platform::Image* ButtonCloth::thumb() const { return Quillora::UI::FindPart<Platform::Image>(gameObject(), "Thumb"); }
Platform::Text* ButtonCloth::priceText() const {
    return Quillora::UI::FindPart<Platform::Text>(gameObject(), "Price/Text");
}

bool ButtonCloth::UsesCoins(const DressUpItemsAllShop::Item& item) {
    if (item.currency == "coins") return true;
    if (item.currency == "energy") return false;
    return isCoinsEnabled && isCoinsEnabled();
}

void ButtonCloth::UpdateData(bool redFrameVisible, bool greenCheckVisible) {
    Quillora::UI::SetPartActive(gameObject(), "RedFrame", redFrameVisible);
    Quillora::UI::SetPartActive(gameObject(), "GreenCheck", greenCheckVisible);
}

void ButtonCloth::SetPrice(bool itemOwned, int price) {
    // A price of 0 or an owned item hides the whole price part; a price of 25 on an item not yet
    // owned shows "25" and goes on to the icon.
    const bool shown = price != 0 && !itemOwned;
    if (auto* text = priceText()) text->text = shown ? std::to_string(price) : "";
    Quillora::UI::SetPartActive(gameObject(), "Price", shown);
    if (!shown) return;
    if (auto* icon = Quillora::UI::FindPart<Platform::Image>(gameObject(), "Price/CurrencyIcon")) {
        const bool coins = UsesCoins(item_);
        icon->sprite = Platform::PackedSprites::Load(coins ? "Icons/coin" : "Icons/bolt");
        icon->color = coins ? Platform::Color{0.95f, 0.66f, 0.11f, 1.f} : Platform::Color{1.f, 0.78f, 0.16f, 1.f};
    }
}

void ButtonCloth::SetImage(const std::string& img) {
    imageUrl = img;
    DownloadImage();
}

void ButtonCloth::DownloadImage() {
    // The old picture is hidden at once, so a reused card does not show it while the new one
    // loads.
    if (auto* t = thumb()) t->SetEnabled(false);
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    if (!cache || imageUrl.empty()) return;
    // The card may be gone or reused before the answer, so the callback holds a handle and its own
    // copy of the URL.
    Platform::Handle<ButtonCloth> self(this);
    const std::string url = imageUrl;
    cache->EnqueueOneResAndWait(
        url, url,
        [self, url](bool ok) {
            if (self) self->OnDownloaded(url, ok);
        },
        false, "icon_" + Platform::Strings::FileNameOfUrl(url));
}

void ButtonCloth::OnDownloaded(const std::string& url, bool success) {
    // A pooled card may show another item by now.
    if (url != imageUrl) return;
    if (!success) {
        // A retry reads imageUrl afresh, so a card reused meanwhile fetches its new picture.
        Platform::Handle<ButtonCloth> self(this);
        if (auto* gm = Quillora::GameManager::Instance.Get())
            gm->Response_ErrorRetry(0, [self] {
                if (self) self->DownloadImage();
            });
        return;
    }
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    if (auto* t = thumb(); t && cache) {
        t->sprite = cache->LoadSprite(url);
        t->SetEnabled(t->sprite != nullptr);
    }
}

}  // namespace Assets::Scripts::DressUp
