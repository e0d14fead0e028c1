#pragma once

#include "platform/core/GameObject.h"

namespace Quillora::GamePlay {

// A panel's place as its anchored position with its depth, the unit its slide-in tweens move.
inline Platform::Vector3 AnchoredOf(const Platform::GameObject* go) {
    return {go->transform.anchoredPosition.x, go->transform.anchoredPosition.y, go->transform.localPosition.z};
}

inline void PlaceAt(Platform::GameObject* go, Platform::Vector3 p) {
    go->transform.anchoredPosition = {p.x, p.y};
    go->transform.localPosition.z = p.z;
}

}  // namespace Quillora::GamePlay
