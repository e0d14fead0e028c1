/*
 * Lays out an interface tree for a screen size and turns it into draw calls. Layout settles the
 * scale factor and runs the layout tree; BuildLayer reuses that result, laying out again only if
 * there is none or the screen size differs, and DrawTree then walks the objects depth first. Alpha
 * and clip live in the DrawContext and are restored on leaving each object.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {

namespace {

// A subtree wholly beyond its clip is not walked. The margin of one clip size on every side
// keeps whatever a component draws past its own rectangle (overflowing text) as it was.
bool FarOutside(const Rect& bounds, const Rect& clip) {
    // With a clip from x = 100 to 300, bounds are skipped only if they end left of -100 or start
    // right of 500.
    return bounds.x + bounds.width < clip.x - clip.width || bounds.x > clip.x + 2 * clip.width ||
           bounds.y + bounds.height < clip.y - clip.height || bounds.y > clip.y + 2 * clip.height;
}

}  // namespace

void Canvas::Layout(Vector2 screenSizePx) {
    GameObject* go = gameObject();
    if (!go) return;
    screenSize_ = screenSizePx;
    float s = 1.f;
    if (auto* scaler = go->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        s = scaler->ComputeScaleFactor(screenSizePx);
    // Keeps the factor above 0, since size() divides by it.
    scaleFactor_ = s > 0 ? s : 1.f;
    tree_.Run(*go, screenSizePx, scaleFactor_);
    laidOut_ = true;
}

void Canvas::BuildLayer(DrawLayer& out, Vector2 screenSizePx) {
    GameObject* go = gameObject();
    if (!go) return;
    // A changed tree alone doesn't trigger this; Relayout is for that.
    if (!laidOut_ || !(screenSize_ == screenSizePx)) Layout(screenSizePx);
    out.name = go->name();
    DrawContext ctx(out, scaleFactor_, screenSizePx);
    DrawTree(*go, ctx);
}

void Canvas::DrawTree(GameObject& go, DrawContext& ctx) {
    float savedAlpha = ctx.alpha();
    bool masked = false;
    // Groups and masks are applied before anything is drawn, so they affect this object's own
    // components wherever they stand in the list. Nested groups multiply: 0.5 inside 0.5 gives
    // 0.25.
    for (auto& c : go.components()) {
        if (c->roles() == Component::kRoleNone || !c->IsAlive() || !c->enabled()) continue;
        if (c->roles() & Component::kRoleGroup) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            ctx.SetAlpha(g->ignoreParentGroups ? g->alpha : ctx.alpha() * g->alpha);
        } else if (!masked && (c->roles() & Component::kRoleMask)) {
            ctx.PushClip(go.transform.screenRect);
            masked = true;
        }
    }
    if (ctx.alpha() > 0.f) {
        ctx.SetCurrent(&go);
        for (size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c->IsAlive() && c->enabled()) c->Draw(ctx);
        }
        for (size_t i = 0; i < go.childCount(); ++i) {
            GameObject* ch = go.GetChild(i);
            if (!ch->IsAlive() || !ch->activeSelf()) continue;
            // Culling needs known subtree bounds, as children may reach beyond their parent's
            // rectangle.
            if (ctx.hasClip() && ch->transform.subtreeKnown && FarOutside(ch->transform.subtreeRect, ctx.clip()))
                continue;
            DrawTree(*ch, ctx);
        }
    }
    if (masked) ctx.PopClip();
    ctx.SetAlpha(savedAlpha);
}

// Canvases deeper in the tree are not listed.
void Canvas::RootCanvases(std::vector<Canvas*>& out, Scene* scene) {
    out.clear();
    if (!scene) scene = Scene::Current();
    if (!scene) return;
    for (auto& root : scene->roots()) {
        if (!root->IsAlive() || !root->activeSelf()) continue;
        if (auto* c = root->GetComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

Vector2 Canvas::PixelsPerUnit(const GameObject& go) {
    // Without a canvas above, only the local scale counts.
    float s = 1.f;
    if (auto* c = go.GetComponentInParent<Canvas>()) s = c->scaleFactor();
    return {go.transform.lossyScale.x * s, go.transform.lossyScale.y * s};
}

}  // namespace Platform
