/*
 * Keeps one object cache per template, keyed by the template's name, and hands out views with
 * their transform reset. Taking and returning use only the active flag, so a reused view still
 * carries whatever else its last user set on it, such as a sprite or a colour.
 */
#include "dressup/DressUpViewPool.h"

#include "platform/core/Log.h"

namespace Assets::Scripts::DressUp {

void DressUpViewPool::AddTemplate(Platform::GameObject* templ, int initialSize) {
    if (!templ) return;
    // Adding a second template of the same name replaces the earlier cache.
    auto& pool = pools_[templ->name()];
    pool = Quillora::Helpers::ObjectCache(templ, initialSize);
    pool.Initialize();
}

Platform::GameObject* DressUpViewPool::Spawn(const std::string& name, Platform::GameObject* parent, int index) {
    auto it = pools_.find(name);
    if (it == pools_.end() || !parent) {
        Platform::LogError("no dress-up view template \"" + name + "\"");
        return nullptr;
    }
    Platform::GameObject* view = it->second.GetNextObjectInCache();
    if (!view) return nullptr;
    if (view->parent() != parent) view->SetParent(parent);
    if (index >= 0) view->SetSiblingIndex(index);
    else view->SetAsLastSibling();
    view->transform.localScale = {1, 1, 1};
    view->transform.anchoredPosition = {0, 0};
    view->transform.localPosition = {0, 0, 0};
    view->SetActive(true);
    return view;
}

void DressUpViewPool::GiveBack(Platform::GameObject* view) {
    if (view) view->SetActive(false);
}

void DressUpViewPool::GiveBackAll(std::vector<Platform::Handle<Platform::GameObject>>& views) {
    // Handles whose view is gone yield null, which GiveBack ignores.
    for (auto& v : views) GiveBack(v.Get());
    views.clear();
}

}  // namespace Assets::Scripts::DressUp
