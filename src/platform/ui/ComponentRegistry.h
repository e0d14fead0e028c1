#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"

namespace Platform {

class LayoutBuildContext;

// Builds components from their layout description ({"type":"Image", ...}). The interface
// types register themselves; other folders register their own (world objects, game views).
// A factory returns an empty string on success, or what is wrong ("color: expected ...")
// and the loader adds the file and JSON path.
class ComponentRegistry {
public:
    using Factory = std::function<std::string(GameObject& go, const nlohmann::json& desc, LayoutBuildContext& ctx)>;
    using SimpleFactory = std::function<std::string(GameObject& go, const nlohmann::json& desc)>;

    static void Register(const std::string& type, Factory factory);
    static void Register(const std::string& type, SimpleFactory factory);
    static const Factory* Find(std::string_view type);

private:
    static std::map<std::string, Factory, std::less<>>& Table();
};

// Given to factories while a layout is built: sprite loading and references to other
// objects of the same layout, resolved once the whole tree exists.
class LayoutBuildContext {
public:
    // Loads "Default/logo" through the app's sprite provider, or a procedural "@rounded:24".
    // Null (and an error to report) when nothing gives the sprite.
    virtual SpritePtr LoadSprite(const std::string& name, std::string& error) = 0;
    // Runs after the whole tree is built, for references by path. `fn` returns an error or "".
    virtual void Defer(std::function<std::string()> fn) = 0;
    // "Child/Grandchild" relative to `from`; "../Sibling" goes up; "/A/B" starts at the layout root.
    virtual GameObject* Resolve(GameObject& from, std::string_view path) = 0;
    // The layout's root object while building.
    virtual GameObject* root() = 0;

protected:
    ~LayoutBuildContext() = default;
};

// Small readers for factories: each returns "" when the member is absent or fine, and an
// error text naming the member otherwise.
namespace LayoutJson {
std::string ReadFloat(const nlohmann::json& desc, const char* key, float& out);
std::string ReadInt(const nlohmann::json& desc, const char* key, int& out);
std::string ReadBool(const nlohmann::json& desc, const char* key, bool& out);
std::string ReadString(const nlohmann::json& desc, const char* key, std::string& out);
std::string ReadVector2(const nlohmann::json& desc, const char* key, Vector2& out);
// "#RGB", "#RRGGBB" or "#RRGGBBAA"; "alpha" (0..1) when present replaces the alpha.
std::string ReadColor(const nlohmann::json& desc, const char* key, Color& out);
bool ParseColor(std::string_view text, Color& out);
}  // namespace LayoutJson

}  // namespace Platform
