/*
 * Keeps a scene's root objects, resolves absolute paths and drives the Start and Update calls of a
 * frame. A root is owned by roots_ and points back through scene_, so AddRoot and DetachRoot
 * change both together. Destroyed objects stay in memory, passed over by the walks, until
 * FlushDestroyed, which must run outside any walk.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

namespace {
Scene* g_current = nullptr;
}

Scene::Scene() {
    // The first scene built becomes current by itself; a later one needs MakeCurrent while another
    // holds the place.
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    // Cleared before g_current, so a destructor that asks for the current scene still finds this
    // one if it was current.
    roots_.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

GameObject* Scene::CreateRoot(std::string name) { return AddRoot(std::make_unique<GameObject>(std::move(name))); }

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    GameObject* raw = root.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
    raw->PropagateActive(raw->activeInHierarchy());
    return raw;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

int Scene::RootIndex(const GameObject* root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) return static_cast<int>(i);
    return -1;
}

void Scene::SetRootIndex(GameObject* root, int index) {
    int cur = RootIndex(root);
    if (cur < 0) return;
    // The limit is the last index before the removal, which is the end after it: with A, B, C,
    // moving A to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    auto owned = std::move(roots_[cur]);
    roots_.erase(roots_.begin() + cur);
    roots_.insert(roots_.begin() + index, std::move(owned));
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // The first live root with a matching name decides: for "/A/B", a second root A is not
        // tried when the first has no B.
        return r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

namespace {
// Components due to Start, depth-first as the tree reads, without a callback per object.
void CollectUnstarted(const GameObject& g, std::vector<Component*>& out) {
    // Its own flag is enough, because an inactive ancestor has already ended the walk above it.
    if (!g.activeSelf() || !g.IsAlive()) return;
    for (auto& c : g.components())
        if (c->IsAlive() && c->enabled() && !c->HasStarted()) out.push_back(c.get());
    for (auto& ch : g.children()) CollectUnstarted(*ch, out);
}

void UpdateTree(GameObject& g, float dt) {
    if (!g.activeSelf() || !g.IsAlive()) return;
    // Index loops: components and children may be added while we walk.
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (!c->IsAlive() || !c->enabled()) continue;
        // An earlier component's Update may have switched off or destroyed this object.
        if (!g.activeSelf() || !g.IsAlive()) return;
        c->Update(dt);
    }
    for (size_t i = 0; i < g.childCount(); ++i) UpdateTree(*g.GetChild(i), dt);
}
}  // namespace

void Scene::UpdateAll(float dt) {
    // Start runs once for every component before its first Update.
    for (size_t r = 0; r < roots_.size(); ++r) {
        // Collected before any Start runs, because Start may add components or children and upset
        // a walk in progress.
        std::vector<Component*>& pending = startScratch_;
        pending.clear();
        CollectUnstarted(*roots_[r], pending);
        for (size_t i = 0; i < pending.size(); ++i) {
            Component* c = pending[i];
            if (!c->IsAlive() || c->started_) continue;
            c->started_ = true;
            c->Start();
        }
    }
    for (size_t r = 0; r < roots_.size(); ++r) UpdateTree(*roots_[r], dt);
}

void Scene::FlushDestroyed() {
    if (!pendingFlush_) return;
    // Cleared first, so a request made while objects are being freed is kept for the next flush.
    pendingFlush_ = false;
    std::erase_if(roots_, [](auto& r) { return r->destroyed_; });
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->SweepDestroyed();
}

}  // namespace Platform
