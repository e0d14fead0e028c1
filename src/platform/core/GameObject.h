#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"

namespace Platform {

class Scene;

// A node of the object tree. It owns its components and its children; everyone else
// refers to it through Handle<GameObject>. Destroy() makes handles read as none at once
// and frees the memory at the end of the frame, so trees are never changed while walked.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    RectTransform transform;

    // --- active state ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* AddChild(std::string name);
    // Takes ownership of a detached tree; index < 0 appends.
    GameObject* AddChild(std::unique_ptr<GameObject> child, int index = -1);
    // Moves this object under another parent (nullptr: becomes a root of its scene).
    void SetParent(GameObject* newParent, int index = -1);
    std::unique_ptr<GameObject> Detach();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Relative lookup "A/B/C" through direct children, skipping destroyed objects.
    GameObject* Find(std::string_view relativePath) const;
    // Depth-first search for a descendant named `name`.
    GameObject* FindDeep(std::string_view name) const;
    // Path from the scene root: "/UICanvas/Popup".
    std::string Path() const;

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (ch->IsAlive() && (includeInactive || ch->activeSelf_))
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        for (auto& ch : children_)
            if (ch->IsAlive() && (includeInactive || ch->activeSelf_))
                ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void RemoveComponent(Component* c);
    // Changes whenever a component is added, destroyed, enabled or disabled; never repeats,
    // even across objects, so a pass can tell that what it saw last time is still there.
    uint64_t componentsRevision() const { return componentsRevision_; }

    // --- lifetime ---
    // Deep copy of a template (components cloned, references inside the tree remapped),
    // placed under `parent` (nullptr: detached copy owned by the caller through the result).
    static GameObject* Instantiate(const GameObject& templ, GameObject* parent, int index = -1);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& templ);
    // Marks the tree destroyed now; memory is freed by the scene at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* c);
    // Absolute lookup "/Root/Child" in the current scene.
    static GameObject* FindPath(std::string_view absolutePath);

    // Walks active objects depth-first in sibling order; used by update and render passes.
    void ForEachActive(const std::function<void(GameObject&)>& fn);

private:
    friend class Scene;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> c);
    void TouchComponents();
    void PropagateActive(bool nowActive);
    void MarkDestroyed();
    static std::unique_ptr<GameObject> CloneInto(const GameObject& src, ReferenceRemap& remap,
                                                 std::vector<Component*>& cloned);
    void SweepDestroyed();

    std::string name_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    uint64_t componentsRevision_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Platform
