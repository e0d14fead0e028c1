/*
 * Turns JSON layout descriptions into stage pieces. RegisterStageComponents ties each type name to
 * a builder, which reads its keys into a component or the object's transform. Errors travel as
 * text: an empty string means success, and the first non-empty one is passed straight up.
 * References to other objects are read as paths at once but resolved in a deferred step.
 */
#include "stage/StageComponents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ComponentRegistry.h"
#include "stage/GameSceneViewResizer.h"
#include "stage/ScreenSizeResize.h"

namespace Quillora::GamePlay {

namespace {

using nlohmann::json;
using Platform::GameObject;
using Platform::LayoutBuildContext;

// An absent key is no error and leaves `out` as it was, so the caller's defaults hold. The checks
// come before the write, so a bad array changes nothing. With two numbers z is kept: [0, 0.4] over
// (5, 5, 1) gives (0, 0.4, 1).
std::string ReadVector3(const json& desc, const char* key, Platform::Vector3& out) {
    auto it = desc.find(key);
    if (it == desc.end()) return "";
    if (!it->is_array() || it->size() < 2 || it->size() > 3) return std::string(key) + ": expected [x, y] or [x, y, z]";
    for (const json& v : *it)
        if (!v.is_number()) return std::string(key) + ": expected numbers";
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : out.z};
    return "";
}

// Adds no component; it only moves the object itself.
std::string BuildPlacement(GameObject& go, const json& desc) {
    return ReadVector3(desc, "position", go.transform.localPosition);
}

std::string BuildResizer(GameObject& go, const json& desc) {
    auto* r = go.AddComponent<GameSceneViewResizer>();
    for (auto [key, field] : {std::pair{"landscapeScale", &r->landscapeScale},
                              {"landscapePosition", &r->landscapePosition},
                              {"portraitScale", &r->portraitScale},
                              {"portraitPosition", &r->portraitPosition}})
        if (auto e = ReadVector3(desc, key, *field); !e.empty()) return e;
    return "";
}

std::string BuildScreenSizeResize(GameObject& go, const json& desc, LayoutBuildContext& ctx) {
    auto* r = go.AddComponent<ScreenSizeResize>();
    if (auto e = Platform::LayoutJson::ReadFloat(desc, "landscapeScalingFactor", r->landscapeScalingFactor); !e.empty())
        return e;
    std::string scaler, panel, widthOnly;
    for (auto [key, out] :
         {std::pair{"canvasScaler", &scaler}, {"rectTransform", &panel}, {"rectTransformWidthOnly", &widthOnly}})
        if (auto e = Platform::LayoutJson::ReadString(desc, key, *out); !e.empty()) return e;
    GameObject* self = &go;
    // The strings are captured by value because the locals may be gone when this runs; `ctx`, the
    // object and `r` are held by address and must still exist then. An empty path is skipped and
    // leaves its field alone.
    ctx.Defer([self, r, scaler, panel, widthOnly, &ctx]() -> std::string {
        if (!scaler.empty()) {
            GameObject* g = ctx.Resolve(*self, scaler);
            auto* s = g ? g->GetComponent<Platform::CanvasScaler>() : nullptr;
            if (!s) return "canvasScaler: no canvas scaler at \"" + scaler + "\"";
            r->canvasScaler = s;
        }
        if (!panel.empty()) {
            r->rectTransform = ctx.Resolve(*self, panel);
            if (!r->rectTransform) return "rectTransform: nothing at \"" + panel + "\"";
        }
        if (!widthOnly.empty()) {
            r->rectTransformWidthOnly = ctx.Resolve(*self, widthOnly);
            if (!r->rectTransformWidthOnly) return "rectTransformWidthOnly: nothing at \"" + widthOnly + "\"";
        }
        return "";
    });
    return "";
}

}  // namespace

void RegisterStageComponents() {
    Platform::ComponentRegistry::Register("WorldPlacement", Platform::ComponentRegistry::SimpleFactory(BuildPlacement));
    Platform::ComponentRegistry::Register("GameSceneViewResizer",
                                          Platform::ComponentRegistry::SimpleFactory(BuildResizer));
    Platform::ComponentRegistry::Register("ScreenSizeResize",
                                          Platform::ComponentRegistry::Factory(BuildScreenSizeResize));
}

}  // namespace Quillora::GamePlay
