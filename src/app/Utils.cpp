/*
 * Collects stateless helpers for store links, colours, cache keys, markup and copies of interface
 * objects. The one piece of shared state is the source of the store identifier, which a mutex
 * guards; the link builders without an argument ask it at each call, so a later change of the
 * identifier shows in the next link. The copy helpers go through one routine that resets position
 * and scale, and they pass on a null copy unchanged.
 */
#include "app/Utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/core/GameObject.h"

namespace Quillora::Helpers {

namespace {

constexpr std::string_view STORE_MARKET_PREFIX = "market://details?id=";
constexpr std::string_view STORE_WEB_DETAILS = "https://play.google.com/store/apps/details";

// Built on first use, like the source below, so that registering works even while other static
// objects are still being initialised.
std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}

std::function<std::string()>& StoreIdSource() {
    static std::function<std::string()> source;
    return source;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

// The colour names the interface descriptions may use.
constexpr std::array<NamedColor, 23> NAMED_COLORS{{
    {"red", 255, 0, 0},           {"cyan", 0, 255, 255},    {"blue", 0, 0, 255},       {"darkblue", 0, 0, 139},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},  {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},     {"white", 255, 255, 255}, {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},      {"black", 0, 0, 0},       {"orange", 255, 165, 0},   {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},        {"green", 0, 128, 0},     {"olive", 128, 128, 0},    {"navy", 0, 0, 128},
    {"teal", 0, 128, 128},        {"aqua", 0, 255, 255},    {"magenta", 255, 0, 255},
}};

// Removes every "<tag ...>" opening; an opening without a closing ">" stays as it is.
void RemoveOpenings(std::string& s, std::string_view opening) {
    size_t from = 0;
    for (;;) {
        size_t start = s.find(opening, from);
        if (start == std::string::npos) return;
        // Searching for the tag without its ">" takes the attributes along: the cut runs from
        // "<span" to the next ">".
        size_t end = s.find('>', start);
        if (end == std::string::npos) return;
        // Cutting "<span>" out of "<sp<span>an>" leaves a new "<span>"; the search then resumes at
        // 0 and removes that too.
        s.erase(start, end - start + 1);
        // Removal may join text into a new opening just before `start`.
        from = start >= opening.size() ? start - opening.size() + 1 : 0;
    }
}

void RemoveAll(std::string& s, std::string_view what) {
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos)) s.erase(pos, what.size());
}

void PlaceAtOrigin(Platform::GameObject* obj) {
    if (!obj) return;
    obj->transform.localPosition = {0, 0, 0};
    // Interface objects are placed by their anchored position, so zero it too: the copy sits
    // on its anchor whichever placement its parent uses.
    obj->transform.anchoredPosition = {0, 0};
    obj->transform.localScale = {1, 1, 1};
}

}  // namespace

void Utils::SetStoreIdSource(std::function<std::string()> source) {
    std::lock_guard lock(StoreMutex());
    StoreIdSource() = std::move(source);
}

std::string Utils::GetStoreId() {
    std::function<std::string()> source;
    {
        std::lock_guard lock(StoreMutex());
        // Copied under the lock and called after it is released: the source may take its time or
        // register another one, which would deadlock on this mutex if it were still held.
        source = StoreIdSource();
    }
    // Without a registered source the identifier is empty, and the links end right after "id=".
    return source ? source() : std::string();
}

std::string Utils::GetStoreLink() { return GetStoreLink(GetStoreId()); }

std::string Utils::GetStoreLink(std::string_view storeId) {
    return std::string(STORE_MARKET_PREFIX) + std::string(storeId);
}

std::string Utils::GetStoreLinkForFB() { return GetStoreLinkForFB(GetStoreId()); }

std::string Utils::GetStoreLinkForFB(std::string_view storeId) {
    return std::string(STORE_WEB_DETAILS) + "?id=" + std::string(storeId);
}

// Writes `out` only on success, so a caller's default survives a failed parse.
bool Utils::TryParseHtmlColor(std::string_view s, Platform::Color& out) {
    if (!s.empty() && s.front() == '#') {
        std::string_view hex = s.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255. The size check above leaves only even lengths, which keeps `i + 1` inside the
        // string.
        std::array<uint8_t, 4> ch{0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        out = Platform::Color::RGBA8(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    // The table holds lower-case names only, so "Red" has to be lowered before the comparison.
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& named : NAMED_COLORS) {
        if (named.name == lower) {
            out = Platform::Color::RGBA8(named.r, named.g, named.b);
            return true;
        }
    }
    return false;
}

Platform::Color Utils::Color(std::string_view s) {
    Platform::Color c;
    if (TryParseHtmlColor(s, c)) return c;
    return {0.5f, 0.5f, 0.5f, 1.f};
}

std::string Utils::UrlAsKey(std::string_view file) {
    std::string key(file);
    // Searching backwards from position 0 matches only at the very start. The scheme is dropped,
    // so the http and https forms of one address share a key, and "host/img/a.png" becomes
    // "host_img_a.png".
    if (key.rfind("http://", 0) == 0) key.erase(0, 7);
    else if (key.rfind("https://", 0) == 0) key.erase(0, 8);
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

std::string Utils::RemoveHTMLTagsFromText(std::string s) {
    // Openings and closings go separately, so the text between them stays, and an unmatched
    // closing tag is removed as well.
    RemoveOpenings(s, "<span");
    RemoveOpenings(s, "<div");
    RemoveAll(s, "</span>");
    RemoveAll(s, "</div>");
    return s;
}

Platform::GameObject* Utils::Instantiate(const Platform::GameObject& templ) {
    Platform::GameObject* copy = Platform::GameObject::Instantiate(templ, nullptr);
    PlaceAtOrigin(copy);
    return copy;
}

Platform::GameObject* Utils::Instantiate(const Platform::GameObject& templ, Platform::GameObject* parent,
                                         int siblingIndex) {
    Platform::GameObject* copy = Platform::GameObject::Instantiate(templ, parent, -1);
    // An index of -1 leaves the copy where the engine attached it.
    if (copy && siblingIndex != -1) copy->SetSiblingIndex(siblingIndex);
    PlaceAtOrigin(copy);
    return copy;
}

Platform::GameObject* Utils::CreateAd(const Platform::GameObject& templ, Platform::GameObject* parent,
                                      int siblingIndex) {
    Platform::GameObject* copy = Platform::GameObject::Instantiate(templ, parent, siblingIndex);
    PlaceAtOrigin(copy);
    return copy;
}

void Utils::RemoveAllChildren(Platform::GameObject* parent) {
    if (!parent) return;
    // Destroy only marks; the children leave the list at the end of the frame.
    for (const auto& child : parent->children()) Platform::GameObject::Destroy(child.get());
}

bool Utils::CheckIfSeriesX(std::string_view deviceModel, int screenWidth, int screenHeight) {
    if (deviceModel.find("iPhone") == std::string_view::npos) return false;
    // Sorting the sides makes the test independent of orientation: 1125 x 2436 and 2436 x 1125
    // both give 2.165 and pass, while 1242 x 2208 gives 1.78 and fails.
    int longer = std::max(screenWidth, screenHeight), shorter = std::min(screenWidth, screenHeight);
    // Rules out a division by zero while the screen size is not known.
    if (shorter <= 0) return false;
    double ratio = static_cast<double>(longer) / shorter;
    return ratio > 2.1 && ratio < 2.2;
}

}  // namespace Quillora::Helpers
