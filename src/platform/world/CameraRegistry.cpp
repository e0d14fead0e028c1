/*
 * Keeps the one list of live cameras; it is a function's static, so it exists by the time the
 * first camera adds itself.
 */
#include "platform/world/CameraRegistry.h"

#include <algorithm>

namespace Platform {

std::vector<CameraRegistry*>& CameraRegistry::All_() {
    static std::vector<CameraRegistry*> all;
    return all;
}

void CameraRegistry::Add(CameraRegistry* c) { All_().push_back(c); }

void CameraRegistry::Remove(CameraRegistry* c) {
    auto& all = All_();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
}

}  // namespace Platform
