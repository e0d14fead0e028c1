/*
 * Keeps a tree in which each object owns its children and components, and runs the components'
 * callbacks as parts of the tree become active or inactive. PropagateActive carries a change of
 * activity downwards, with flags on each component that keep a callback from running twice for one
 * change. Destruction has two stages: Destroy marks things dead and asks the scene for a flush,
 * and SweepDestroyed frees them. Instantiate copies a template while inactive, points its inner
 * references at the copy, and then wakes it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace Platform {

namespace {
// Shared by all objects, so every touch yields a new number and two objects never hold the same
// revision.
uint64_t g_componentsRevision = 0;
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), componentsRevision_(++g_componentsRevision) {}

void GameObject::TouchComponents() { componentsRevision_ = ++g_componentsRevision; }

GameObject::~GameObject() {
    // Children first, so that a component's OnDestroy still sees its parent alive.
    children_.clear();
    for (auto& c : components_) {
        // Skips callbacks that Destroy has already run; a component that never woke gets no
        // OnDestroy.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
    }
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_ || g->destroyed_) return false;
    return true;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent only the flag changes, and the callbacks wait until the parent
    // wakes.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) PropagateActive(active);
}

// Called when this object's effective activity changed; recurses into children whose own
// flag lets the change through.
void GameObject::PropagateActive(bool nowActive) {
    // Indexed, with the size read anew each time, because a callback may add components and
    // reallocate the vector. The component itself stays where it is on the heap.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsAlive() || !c->enabled_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have destroyed the component or already caused its OnEnable, so both are
            // checked afterwards.
            if (!c->enabledCalled_ && c->IsAlive()) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_ && !ch->destroyed_) ch->PropagateActive(nowActive);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    TouchComponents();
    // On an inactive object, or for a disabled component, nothing runs yet; PropagateActive or
    // SetEnabled wakes it later.
    if (activeInHierarchy() && raw->enabled_) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->IsAlive() && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
}

void GameObject::RemoveComponent(Component* c) { Destroy(c); }

GameObject* GameObject::AddChild(std::string name) { return AddChild(std::make_unique<GameObject>(std::move(name))); }

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->scene_ = nullptr;
    if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
    // Idempotent per component: only those whose state differs get OnEnable/OnDisable.
    raw->PropagateActive(raw->activeInHierarchy());
    return raw;
}

// Moves ownership to the caller; under a parent, no callbacks run. Null means that neither a
// parent nor a scene holds this object, so its owner is elsewhere.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->DetachRoot(this);
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == parent_ && index < 0) return;
    // Read before Detach, which clears the parent link that scene() climbs.
    Scene* sc = scene();
    std::unique_ptr<GameObject> self = Detach();
    if (!self) return;  // a detached tree's owner keeps it
    if (newParent) newParent->AddChild(std::move(self), index);
    else if (sc) sc->AddRoot(std::move(self), index);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return scene_ ? scene_->RootIndex(this) : 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        if (scene_) scene_->SetRootIndex(this, index);
        return;
    }
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    auto self = std::move(sib[cur]);
    // The index is the position after removal: moving A to 2 in A, B, C, D leaves B, C, D and then
    // gives B, C, A, D.
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    size_t n = parent_ ? parent_->children_.size() : (scene_ ? scene_->roots().size() : 1);
    SetSiblingIndex(static_cast<int>(n) - 1);
}

// Goes down one name per step, taking the first matching child not marked destroyed. Empty parts
// are skipped, so "a//b" equals "a/b", and an empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyed_ && ch->name_ == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Depth first: a match inside an earlier child's subtree wins over a later direct child.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        if (ch->name_ == name) return ch.get();
        if (auto* g = ch->FindDeep(name)) return g;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = "/" + name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = "/" + g->name_ + p;
    return p;
}

GameObject* GameObject::FindPath(std::string_view absolutePath) {
    Scene* s = Scene::Current();
    return s ? s->Find(absolutePath) : nullptr;
}

std::unique_ptr<GameObject> GameObject::CloneInto(const GameObject& src, ReferenceRemap& remap,
                                                  std::vector<Component*>& cloned) {
    auto copy = std::make_unique<GameObject>(src.name_);
    copy->transform = src.transform;
    copy->activeSelf_ = src.activeSelf_;
    remap.Add(&src, copy.get());
    for (auto& c : src.components_) {
        if (!c->IsAlive()) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        // A copy-constructed component carries the template's flags; left set, they would keep the
        // copy's own Awake and OnEnable from running.
        cc->awoken_ = cc->started_ = cc->enabledCalled_ = false;
        remap.Add(c.get(), cc.get());
        cloned.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
        if (ch->destroyed_) continue;
        auto cch = CloneInto(*ch, remap, cloned);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& templ) {
    ReferenceRemap remap;
    std::vector<Component*> cloned;
    auto copy = CloneInto(templ, remap, cloned);
    // A reference may point at a part copied later, so references are fixed only once the map is
    // complete.
    for (Component* c : cloned) c->RemapReferences(remap);
    return copy;
}

// Without a parent the copy becomes a root of the current scene; with no scene either, it is
// discarded and null returned.
GameObject* GameObject::Instantiate(const GameObject& templ, GameObject* parent, int index) {
    auto copy = CloneTree(templ);
    // Build inactive, then let AddChild wake the components once everything is in place.
    bool wantActive = copy->activeSelf_;
    copy->activeSelf_ = false;
    GameObject* raw = nullptr;
    if (parent) raw = parent->AddChild(std::move(copy), index);
    else if (Scene* s = Scene::Current()) raw = s->AddRoot(std::move(copy), index);
    else return nullptr;
    raw->SetActive(wantActive);
    return raw;
}

// Runs OnDisable now but leaves `awoken_` set, so OnDestroy follows when the destructor runs.
void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    bool wasActive = activeInHierarchy();
    if (wasActive) PropagateActive(false);
    destroyed_ = true;
    // With this object marked, its children no longer count as active, so their own calls don't
    // propagate the deactivation a second time.
    for (auto& ch : children_) ch->MarkDestroyed();
    for (auto& c : components_) c->Invalidate();
    Invalidate();
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    obj->MarkDestroyed();
    if (Scene* s = obj->scene()) s->RequestFlush();
}

// Unlike destroying a whole object, this runs OnDestroy at once, clearing the flags so that the
// destructor won't repeat it. The dead component stays in the list until SweepDestroyed.
void GameObject::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    c->Invalidate();
    if (c->owner_) {
        c->owner_->TouchComponents();
        if (Scene* s = c->owner_->scene()) s->RequestFlush();
    }
}

void GameObject::SweepDestroyed() {
    std::erase_if(components_, [](auto& c) { return !c->IsAlive(); });
    // Erasing a child runs its destructor and frees its whole subtree, so only survivors are swept
    // further.
    std::erase_if(children_, [](auto& ch) { return ch->destroyed_; });
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->SweepDestroyed();
}

// Visits a parent before its children. Ancestors are not checked, so starting below an inactive
// one still visits the subtree.
void GameObject::ForEachActive(const std::function<void(GameObject&)>& fn) {
    if (!activeSelf_ || destroyed_) return;
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachActive(fn);
}

}  // namespace Platform
