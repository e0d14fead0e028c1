#include "story/StoryComponents.h"

#include "platform/ui/ComponentRegistry.h"
#include "stage/TapAnimation.h"
#include "story/TextTypewriterEffect.h"

namespace Quillora::GamePlay {

namespace {

std::string BuildTypewriter(Platform::GameObject& go, const nlohmann::json& d) {
    float startDelay = 0.f, cursorInterval = 0.5f;
    bool esc = true, cursor = false;
    for (auto err : {Platform::LayoutJson::ReadFloat(d, "startDelay", startDelay),
                     Platform::LayoutJson::ReadBool(d, "esc", esc), Platform::LayoutJson::ReadBool(d, "cursor", cursor),
                     Platform::LayoutJson::ReadFloat(d, "cursorInterval", cursorInterval)})
        if (!err.empty()) return err;
    if (cursorInterval <= 0.f) return std::string("cursorInterval: expected a positive number");
    auto* t = go.AddComponent<TypeWriter::TextTypewriterEffect>();
    t->StartDelay = startDelay;
    t->ESC = esc;
    t->Cursor = cursor;
    t->CursorInterval = cursorInterval;
    return {};
}

std::string BuildTapAnimation(Platform::GameObject& go, const nlohmann::json& d, Platform::LayoutBuildContext& ctx) {
    auto* tap = go.AddComponent<Helpers::TapAnimation>();
    Platform::Handle<Helpers::TapAnimation> self(tap);
    Platform::Handle<Platform::GameObject> from(&go);
    for (const char* key : {"handMe", "handText", "hand"}) {
        auto it = d.find(key);
        if (it == d.end()) continue;
        if (!it->is_string()) return std::string(key) + ": expected a path";
        std::string path = it->get<std::string>();
        std::string member = key;
        ctx.Defer([self, from, path, member, &ctx]() -> std::string {
            if (!self || !from) return {};
            Platform::GameObject* target = ctx.Resolve(*from.Get(), path);
            if (!target) return member + ": no object at \"" + path + "\"";
            if (member == "handMe") self->handMe = target;
            else if (member == "handText") self->handText = target;
            else self->rectHand1 = target;
            // The hint starts hidden once its parts are known.
            target->SetActive(member == "hand");
            return {};
        });
    }
    return {};
}

}  // namespace

void RegisterStoryComponents() {
    if (!Platform::ComponentRegistry::Find("TextTypewriterEffect"))
        Platform::ComponentRegistry::Register("TextTypewriterEffect",
                                              Platform::ComponentRegistry::SimpleFactory(BuildTypewriter));
    if (!Platform::ComponentRegistry::Find("TapAnimation"))
        Platform::ComponentRegistry::Register("TapAnimation", Platform::ComponentRegistry::Factory(BuildTapAnimation));
}

}  // namespace Quillora::GamePlay
