/*
 * Turns a skeleton document into a shared template and keeps it in a cache keyed by resource path.
 * Load looks in the cache first, then reads the text, builds the skeleton with its part pictures,
 * and reads the placement from the same text. Only a finished template is stored, so a path that
 * failed is tried again on the next call.
 */
#include "stage/NpcAnimationTemplates.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/engine/PackedSprites.h"
#include "platform/storage/Resources.h"

namespace Quillora::GamePlay {

namespace {
std::map<std::string, std::shared_ptr<const NpcAnimationTemplates::Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<const NpcAnimationTemplates::Template>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const NpcAnimationTemplates::Template> NpcAnimationTemplates::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto text = Platform::Resources::LoadText(resourcePath);
    if (!text) return nullptr;
    std::string error;
    auto data = Platform::SkeletonData::FromJson(
        *text, [](const std::string& name) { return Platform::PackedSprites::Load("NpcAnimations/" + name); }, &error);
    if (!data) {
        Platform::LogWarning(resourcePath + " is not a character template: " + error);
        return nullptr;
    }
    auto tpl = std::make_shared<Template>();
    tpl->data = data;
    // With exceptions switched off, text that does not parse gives a discarded value instead of a
    // throw.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (auto p = doc.find("placement"); p != doc.end() && p->is_object()) {
        auto num = [&](const char* k) {
            auto v = p->find(k);
            // A missing or non-numeric coordinate counts as 0, so a placement with only y -4.6
            // gives (0, -4.6, 0).
            return v != p->end() && v->is_number() ? v->get<float>() : 0.f;
        };
        tpl->position = {num("x"), num("y"), num("z")};
    }
    cache[resourcePath] = tpl;
    return tpl;
}

// Templates still held through a shared pointer outlive this; the next Load of their path builds a
// separate copy.
void NpcAnimationTemplates::Clear() { Cache().clear(); }

}  // namespace Quillora::GamePlay
