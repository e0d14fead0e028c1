/*
 * Turns scene objects into JSON records. Tree walks the active objects under each root, Describe
 * looks up one path, and both build their records in DescribeObject. Rectangles are read as the
 * last layout left them, so canvases must be laid out first, as Engine does before calling either.
 */
#include "platform/engine/TreeDump.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Platform {

using nlohmann::json;

float TreeDump::EffectiveAlpha(const GameObject& go) {
    float a = 1.f;
    // A group at 0.5 inside one at 0.8 gives 0.4. If the inner one sets ignoreParentGroups, the
    // walk stops there and gives 0.5.
    for (const GameObject* g = &go; g; g = g->parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            a *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    }
    if (auto* gr = go.GetComponent<Graphic>()) a *= gr->DrawColor().a;
    return a;
}

json TreeDump::DescribeObject(const GameObject& go) {
    json d;
    d["path"] = go.Path();
    d["active"] = go.activeInHierarchy();
    float alpha = EffectiveAlpha(go);
    d["alpha"] = alpha;
    const Rect& r = go.transform.screenRect;
    const bool underCanvas = go.GetComponentInParent<Canvas>() != nullptr;
    if (underCanvas) d["rect"] = {r.x, r.y, r.width, r.height};
    // Visible: shown, not faded out, and (under a canvas) with an area on screen.
    float groupAlpha = 1.f;
    // Only the groups count here, not the graphic's own colour: an object with a fully transparent
    // graphic reports alpha 0 yet can still be visible.
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            groupAlpha *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    d["visible"] = go.activeInHierarchy() && groupAlpha > 0.001f && (!underCanvas || (r.width > 0 && r.height > 0));
    if (auto* t = go.GetComponent<Text>()) d["text"] = t->text;
    // An input field's text replaces that of a Text on the same object.
    if (auto* f = go.GetComponent<InputField>()) d["text"] = f->text();
    return d;
}

json TreeDump::Tree(Scene& scene) {
    json out = json::array();
    for (auto& root : scene.roots()) root->ForEachActive([&](GameObject& g) { out.push_back(DescribeObject(g)); });
    return out;
}

json TreeDump::Describe(Scene& scene, const std::string& path) {
    GameObject* g = scene.Find(path);
    // An unknown path and an inactive object both give JSON null.
    if (!g || !g->activeInHierarchy()) return nullptr;
    return DescribeObject(*g);
}

}  // namespace Platform
