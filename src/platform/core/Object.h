#pragma once

#include <memory>

namespace Platform {

// Base of everything that can be referred to by a Handle: game objects and components.
// The token is shared with every handle; it is cleared when the object is destroyed,
// so handles read as none afterwards without ever dangling.
class Object {
public:
    Object() : token_(std::make_shared<Object*>(this)) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : token_(std::make_shared<Object*>(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *token_ = nullptr; }

    // True until Destroy() is asked for (the memory itself is freed at the end of the frame).
    bool IsAlive() const { return *token_ != nullptr; }

protected:
    // Makes every handle read as none from now on.
    void Invalidate() { *token_ = nullptr; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<Object*> token_;
};

// Weak reference to an Object that reads as none once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) {  // NOLINT: implicit on purpose, like an engine reference
        if (object) token_ = static_cast<const Object*>(object)->token_;
    }
    T* Get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { token_.reset(); }

private:
    std::shared_ptr<Object*> token_;
};

}  // namespace Platform
