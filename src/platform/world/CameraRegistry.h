#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Platform {

// Every live camera component, kept as cameras are made and freed, so that a frame asks this
// short list instead of searching the whole scene for cameras.
class CameraRegistry : public Component {
public:
    CameraRegistry() { Add(this); }
    CameraRegistry(const CameraRegistry& o) : Component(o) { Add(this); }
    CameraRegistry& operator=(const CameraRegistry&) = default;
    ~CameraRegistry() override { Remove(this); }

    // In the order they were made.
    static const std::vector<CameraRegistry*>& All() { return All_(); }

private:
    static std::vector<CameraRegistry*>& All_();
    static void Add(CameraRegistry* c);
    static void Remove(CameraRegistry* c);
};

}  // namespace Platform
