#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

// Small look-ups of the parts of a screen built from its layout; a part that is missing
// reads as null so a layout under construction never crashes its screen.
template <class T>
T* FindPart(Platform::GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    Platform::GameObject* go = path.empty() ? root : root->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

inline void SetPartText(Platform::GameObject* root, const std::string& path, const std::string& value) {
    if (auto* t = FindPart<Platform::Text>(root, path)) t->text = value;
}

inline void SetPartActive(Platform::GameObject* root, const std::string& path, bool active) {
    if (!root) return;
    if (auto* go = root->Find(path)) go->SetActive(active);
}

// Calls `fn` on every tap of the button at `path`.
inline Platform::Button* BindClick(Platform::GameObject* root, const std::string& path, std::function<void()> fn) {
    auto* b = FindPart<Platform::Button>(root, path);
    if (b) b->onClick.AddListener(std::move(fn));
    return b;
}

}  // namespace Quillora::UI
