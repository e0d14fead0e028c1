/*
 * Builds one camera's draw layer from a scene and converts points between world and screen.
 * BuildLayer gathers and sorts renderers through CollectRenderers, then lets each append its
 * commands using the view from ViewFor. Both point conversions use that same view, so they agree
 * with what is drawn. AllCameras filters the global registry rather than the tree, then restores
 * tree order for equal depths.
 */
#include "platform/world/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/world/WorldTransform.h"

namespace Platform {

namespace {

// Interface canvases draw through their own layers; the world stage is everything else.
bool StartsInterfaceTree(const GameObject& obj) {
    // A canvas counts even while disabled, since enabled() is not asked; Collect then drops the
    // object with its whole subtree.
    for (auto& c : obj.components())
        if ((c->roles() & Component::kRoleCanvas) && c->IsAlive()) return true;
    return false;
}

struct Entry {
    const WorldRenderer* renderer;
    float z;
};

void Collect(const GameObject& obj, std::vector<Entry>& out) {
    // Returning here prunes the children too. A disabled renderer, by contrast, is skipped alone
    // and its object's children are still visited.
    if (!obj.IsAlive() || !obj.activeSelf() || StartsInterfaceTree(obj)) return;
    for (auto& c : obj.components())
        if ((c->roles() & Component::kRoleWorldRenderer) && c->IsAlive() && c->enabled())
            out.push_back({static_cast<const WorldRenderer*>(c.get()), WorldTransform::WorldZ(obj)});
    for (auto& ch : obj.children()) Collect(*ch, out);
}

// Position of an object in the hierarchy: root index, then sibling indices down to it.
std::vector<int> HierarchyKey(const GameObject& obj) {
    std::vector<int> key;
    // Keys compare element by element, so {1}, {1, 2} and {2} sort in that order: a parent, its
    // descendants, then the next root.
    for (const GameObject* g = &obj; g; g = g->parent()) key.push_back(g->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Camera::SetEffectEnabled(size_t index, bool on) {
    // Indices past the end count as enabled, so switching off index 2 first gives {false, false,
    // true}. The flag belongs to the position and does not follow an effect that is moved.
    if (effectDisabled_.size() <= index) effectDisabled_.resize(index + 1, false);
    effectDisabled_[index] = !on;
}

bool Camera::IsEffectEnabled(size_t index) const { return index >= effectDisabled_.size() || !effectDisabled_[index]; }

Vector2 Camera::Position() const {
    if (!gameObject()) return {0, 0};
    const Vector3 p = WorldTransform::WorldPosition(*gameObject());
    return {p.x, p.y};
}

WorldView Camera::ViewFor(Vector2 screenSizePx) const {
    // The floor keeps a zero size from dividing by zero and a negative one from flipping the
    // picture.
    const float ortho = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    const float s = screenSizePx.y / (2.f * ortho);
    const Vector2 c = Position();
    WorldView v;
    // The y scale is negative because world y points up and screen y down. With size 5 on 720 ×
    // 1280, s is 128; a camera at (1, 2) gets offsets 232 and 896, so that point lands on the
    // centre (360, 640).
    v.worldToScreen = {s, 0, 0, -s, screenSizePx.x * 0.5f - c.x * s, screenSizePx.y * 0.5f + c.y * s};
    v.screenSize = screenSizePx;
    return v;
}

Vector2 Camera::WorldToScreen(Vector3 world, Vector2 screenSizePx) const {
    return ViewFor(screenSizePx).worldToScreen.TransformPoint({world.x, world.y});
}

Vector3 Camera::ScreenToWorld(Vector2 screen, Vector2 screenSizePx) const {
    const Vector2 w = ViewFor(screenSizePx).worldToScreen.Inverse().TransformPoint(screen);
    return {w.x, w.y, 0};
}

Rect Camera::WorldBounds(Vector2 screenSizePx) const {
    const float h = 2.f * orthographicSize;
    const float w = screenSizePx.y > 0 ? h * screenSizePx.x / screenSizePx.y : 0.f;
    const Vector2 c = Position();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void Camera::CollectRenderers(const Scene& scene, std::vector<const WorldRenderer*>& out) {
    std::vector<Entry> entries;
    for (auto& root : scene.roots()) Collect(*root, entries);
    // Within one sortingOrder, larger z counts as farther and draws first. The sort must be stable
    // so that full ties keep the parent-before-child order of Collect.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.renderer->sortingOrder != y.renderer->sortingOrder)
            return x.renderer->sortingOrder < y.renderer->sortingOrder;
        return x.z > y.z;
    });
    out.clear();
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.renderer);
}

void Camera::BuildLayer(DrawLayer& out, Vector2 screenSizePx) {
    pixelSize = screenSizePx;
    out.name = gameObject() ? gameObject()->name() : "Camera";
    out.cmds.clear();
    out.effects.clear();
    for (size_t i = 0; i < effects.size(); ++i)
        if (IsEffectEnabled(i) && effects[i].amount > 0.f) out.effects.push_back(effects[i]);

    // Must come before the renderers append: they draw over it, and growing the vector would
    // invalidate bg.
    if (clearFlags == ClearFlags::SolidColor && backgroundColor.a > 0.f) {
        DrawCmd& bg = out.cmds.emplace_back();
        bg.quad[0] = {0, 0};
        bg.quad[1] = {screenSizePx.x, 0};
        bg.quad[2] = {screenSizePx.x, screenSizePx.y};
        bg.quad[3] = {0, screenSizePx.y};
        bg.color = backgroundColor;
    }

    // An unattached camera falls back to the current scene; with none, the layer keeps just its
    // background and effects.
    const Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) scene = Scene::Current();
    if (!scene) return;

    std::vector<const WorldRenderer*> renderers;
    CollectRenderers(*scene, renderers);
    const WorldView view = ViewFor(screenSizePx);
    for (const WorldRenderer* r : renderers) r->AppendDrawCmds(view, out.cmds);
}

std::vector<Camera*> Camera::AllCameras(Scene* scene) {
    if (!scene) scene = Scene::Current();
    std::vector<Camera*> cams;
    if (!scene) return cams;
    for (CameraRegistry* entry : CameraRegistry::All()) {
        // Only cameras derive from the registry's base.
        auto* cam = static_cast<Camera*>(entry);
        const GameObject* go = cam->gameObject();
        if (!go || !cam->IsAlive() || !cam->enabled() || go->scene() != scene) continue;
        bool active = true;
        // activeSelf covers one object, so the whole parent chain has to be checked.
        for (const GameObject* g = go; g && active; g = g->parent()) active = g->IsAlive() && g->activeSelf();
        if (active) cams.push_back(cam);
    }
    if (cams.size() < 2) return cams;
    // Equal depths keep their hierarchy order, as a search of the tree would give them.
    std::vector<std::pair<Camera*, std::vector<int>>> keyed;
    for (Camera* c : cams) keyed.emplace_back(c, HierarchyKey(*c->gameObject()));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first->depth != y.first->depth) return x.first->depth < y.first->depth;
        return x.second < y.second;
    });
    for (size_t i = 0; i < cams.size(); ++i) cams[i] = keyed[i].first;
    return cams;
}

Camera* Camera::Main(Scene* scene) {
    auto cams = AllCameras(scene);
    // The front has the lowest depth, so it is the camera drawn beneath the others.
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace Platform
