#pragma once

#include <map>
#include <string>
#include <vector>

#include "cache/ObjectCache.h"
#include "platform/core/GameObject.h"

namespace Assets::Scripts::DressUp {

// The dress-up screen's pools of views by template name ("ButtonItemCategory",
// "ButtonCloth", "BodyElement"): views are reused across visits instead of being made and
// destroyed each time the lists are rebuilt.
class DressUpViewPool {
public:
    void AddTemplate(Platform::GameObject* templ, int initialSize);
    // A view of the template, switched on and placed under `parent` at `index` (-1: last)
    // with scale 1 and position 0; none when no template has that name.
    Platform::GameObject* Spawn(const std::string& name, Platform::GameObject* parent, int index = -1);
    // Switches the view off; it is free for the next Spawn.
    static void GiveBack(Platform::GameObject* view);
    static void GiveBackAll(std::vector<Platform::Handle<Platform::GameObject>>& views);

private:
    std::map<std::string, Quillora::Helpers::ObjectCache> pools_;
};

}  // namespace Assets::Scripts::DressUp
