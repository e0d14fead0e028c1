#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Platform {
class GameObject;
}

namespace Quillora::Helpers {

// Small operations shared by many screens: store links, colours, cache keys of remote
// files, markup stripping and copies of interface templates.
class Utils {
public:
    // The store identifier of the application comes from the remote configuration
    // (game.app.store.android.id); the configuration registers where to read it.
    static void SetStoreIdSource(std::function<std::string()> source);
    static std::string GetStoreId();

    static std::string GetStoreLink();
    static std::string GetStoreLink(std::string_view storeId);
    // The store's public web page, for shares on the social network where market:// means nothing.
    static std::string GetStoreLinkForFB();
    static std::string GetStoreLinkForFB(std::string_view storeId);

    // "#RRGGBB", "#RRGGBBAA" or a colour name ("red", case-insensitive); grey otherwise.
    static Platform::Color Color(std::string_view s);
    // The same parse, reporting whether `s` was a colour.
    static bool TryParseHtmlColor(std::string_view s, Platform::Color& out);

    // The asset-cache key of a remote file: no "http://"/"https://", every "/" turned to "_".
    static std::string UrlAsKey(std::string_view file);

    // Removes span and div markup; bold, italic and line breaks are left to the text element.
    static std::string RemoveHTMLTagsFromText(std::string s);

    // Copies of interface templates at local position (0, 0, 0) and scale 1. Without a
    // parent the copy becomes a root of the current scene; nullptr when there is none.
    static Platform::GameObject* Instantiate(const Platform::GameObject& templ);
    static Platform::GameObject* Instantiate(const Platform::GameObject& templ, Platform::GameObject* parent,
                                             int siblingIndex);
    // The cross-promotion banner: attached at `siblingIndex`, scale 1, placed at the origin.
    static Platform::GameObject* CreateAd(const Platform::GameObject& templ, Platform::GameObject* parent,
                                          int siblingIndex);
    static void RemoveAllChildren(Platform::GameObject* parent);

    // A tall-notch phone: the model names an iPhone and the long side over the short side
    // lies strictly between 2.1 and 2.2.
    static bool CheckIfSeriesX(std::string_view deviceModel, int screenWidth, int screenHeight);
};

}  // namespace Quillora::Helpers
