#pragma once

#include <functional>
#include <string>

#include "dressup/DressUpResponses.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Assets::Scripts::DressUp {

// The item button of the dress-up grid: a card with the item's thumbnail, a red frame when
// the item is worn, a green check when it is owned and the price with its currency.
//   Thumb (Image), RedFrame, GreenCheck, Price/CurrencyIcon (Image), Price/Text, Banner
// Parts are looked up by name, so pooled copies of the template work without rebinding.
class ButtonCloth : public Platform::ComponentT<ButtonCloth> {
public:
    std::string imageUrl;

    const DressUpItemsAllShop::Item& Item() const { return item_; }
    void SetItem(const DressUpItemsAllShop::Item& item) { item_ = item; }

    void UpdateData(bool redFrameVisible, bool greenCheckVisible);
    // Empty when the item is free or owned; otherwise the price and the currency's icon.
    void SetPrice(bool itemOwned, int price);
    // Fetches the thumbnail through the asset cache, kept under "icon_" + the URL's file name.
    void DownloadImage();
    void SetImage(const std::string& img);

    // Whether the price shows the coin (true) or the energy icon; the item's own currency
    // when it has one, otherwise the game's (coins when enabled).
    static bool UsesCoins(const DressUpItemsAllShop::Item& item);
    static inline std::function<bool()> isCoinsEnabled;

    Platform::Image* thumb() const;
    Platform::Text* priceText() const;

private:
    void OnDownloaded(const std::string& url, bool success);

    DressUpItemsAllShop::Item item_;
};

}  // namespace Assets::Scripts::DressUp
