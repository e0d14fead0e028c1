#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Object.h"

namespace Platform {

class GameObject;
struct RectTransform;
class DrawContext;
class ILayoutParticipant;

// Maps objects of a template to their copies while a tree is instantiated, so that
// references inside the copied tree point at the copy, not at the template.
class ReferenceRemap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    template <class T>
    void Fix(Handle<T>& h) const {
        if (auto it = map_.find(h.Get()); it != map_.end()) h = Handle<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Base of every behaviour attached to a GameObject.
// Lifecycle, in order: Awake (once, when first active), OnEnable, Start (once, before the first
// Update), Update (every frame while active and enabled), OnDisable, OnDestroy.
// Awake and OnEnable run inside AddComponent when the object is already active.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    RectTransform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and the owning object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Visual components add their draw commands here during the render walk.
    virtual void Draw(DrawContext& /*ctx*/) {}

    // Deep copy for template instantiation; remap fixes handles that point into the copied tree.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const ReferenceRemap& /*remap*/) {}

    // What the tree walks look for, read without a cast per component.
    bool HasStarted() const { return started_; }

    enum Role : uint8_t { kRoleNone = 0, kRoleGroup = 1, kRoleMask = 2, kRoleWorldRenderer = 4, kRoleCanvas = 8 };
    uint8_t roles() const { return roles_; }
    // The layout pass's view of this component (sizes, groups, fitters), without a cast.
    virtual ILayoutParticipant* AsLayoutParticipant() { return nullptr; }

protected:
    void AddRole(Role r) { roles_ = static_cast<uint8_t>(roles_ | r); }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    uint8_t roles_ = kRoleNone;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

// Gives a component its Clone() through its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Platform
