/*
 * Turns a JSON layout into a tree of objects, or into an error that names the file and the JSON
 * path. Load reads a named file and LoadFromString takes text; both hand it to a Builder, which
 * parses it, builds nodes recursively and runs the registered factory for each component. Links
 * between objects wait in a list until the whole tree stands, and only then is the root's active
 * flag applied. A template is built by a Builder of its own, so it arrives finished. The sprite
 * provider and the layouts folder are settings shared by all loads.
 */
#include "platform/ui/LayoutLoader.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/ui/ComponentRegistry.h"
#include "platform/ui/UiSprites.h"

namespace Platform {

namespace {

using json = nlohmann::json;

struct Settings {
    LayoutLoader::SpriteProvider provider;
    std::string dir = std::string(QUILLORA_DEFAULT_ASSETS_DIR) + "/layouts";
};

Settings& S() {
    // Created on first use, so the settings exist even for a caller that runs during static
    // initialisation.
    static Settings s;
    return s;
}

std::string Join(const std::string& path, const std::string& member) {
    // Gives paths such as "children[0].rect"; at the root the member stands alone, without a
    // leading dot.
    return path.empty() ? member : path + "." + member;
}

// Layout names come from layout files; keep them inside the layouts folder.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    size_t pos = 0;
    // The <= matters: after a trailing slash pos equals the size, and the empty part is then
    // rejected. "hud/shop" passes; "hud/", "hud//shop" and "hud/../shop" do not.
    while (pos <= name.size()) {
        size_t slash = name.find('/', pos);
        std::string_view part =
            name.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Builds one layout and is used once: the error, the root and the deferred links belong to that
// single run.
class Builder final : public LayoutBuildContext {
public:
    Builder(std::string file, std::vector<std::string> includeStack)
        : file_(std::move(file)), stack_(std::move(includeStack)) {}

    LayoutResult Build(std::string_view text) {
        LayoutResult result;
        json doc;
        try {
            doc = json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
            result.error = file_ + ": not valid JSON: " + e.what();
            return result;
        }
        std::unique_ptr<GameObject> root;
        if (!BuildNode(doc, "", root, true)) {
            result.error = error_;
            return result;
        }
        // Runs in the order of deferral, stopping at the first error; the local root then destroys
        // the tree. The list is walked in place, so a deferred function must not call Defer
        // itself.
        for (auto& [path, fn] : deferred_) {
            std::string e = fn();
            if (!e.empty()) {
                result.error = file_ + ": " + Join(path, e);
                return result;
            }
        }
        if (!rootActive_) root->SetActive(false);
        result.root = std::move(root);
        return result;
    }

    SpritePtr LoadSprite(const std::string& name, std::string& error) override {
        SlicedSprite procedural;
        // Generated sprites are tried first. Any other name starting with "@" is an error here and
        // never reaches the provider.
        if (UiSprites::FromName(name, procedural)) return procedural.sprite;
        if (!name.empty() && name[0] == '@') {
            error = "unknown generated sprite \"" + name + "\" (use @rounded:R, @outline:R:W or @circle:D)";
            return nullptr;
        }
        const auto& provider = S().provider;
        if (!provider) {
            error = "no sprite provider is set to load \"" + name + "\"";
            return nullptr;
        }
        SpritePtr s = provider(name);
        if (!s) error = "no sprite \"" + name + "\"";
        return s;
    }

    // Stores the path of the component being built, so a link that fails later still names where
    // it was written.
    void Defer(std::function<std::string()> fn) override { deferred_.emplace_back(currentPath_, std::move(fn)); }

    // From "Menu/Play", "../Quit/Label" climbs to Menu and looks for "Quit/Label" there. An empty
    // path or "." gives the starting object, "/" gives the root, and climbing past the top gives
    // null.
    GameObject* Resolve(GameObject& from, std::string_view path) override {
        GameObject* cur = &from;
        if (!path.empty() && path.front() == '/') {
            cur = root_;
            path.remove_prefix(1);
        }
        while (cur && (path.substr(0, 3) == "../" || path == "..")) {
            cur = cur->parent();
            // A final ".." has no slash to remove, hence 2 characters in place of 3.
            path.remove_prefix(path.size() >= 3 ? 3 : 2);
        }
        if (!cur) return nullptr;
        if (path.empty() || path == ".") return cur;
        return cur->Find(path);
    }

    GameObject* root() override { return root_; }

private:
    // Always returns false, so callers can record the error and leave in one statement.
    bool Fail(const std::string& path, const std::string& message) {
        error_ = file_ + ": " + (path.empty() ? message : path + ": " + message);
        return false;
    }

    bool Vec(const json& rect, const char* key, Vector2& out, const std::string& path) {
        std::string e = LayoutJson::ReadVector2(rect, key, out);
        // An absent member is no error and leaves the value as it was, which lets a node override
        // just part of a template's rectangle.
        return e.empty() || Fail(path, e);
    }

    bool ReadRect(const json& r, RectTransform& t, const std::string& path) {
        if (r.is_string() && r.get<std::string>() == "stretch") {
            t.Stretch();
            return true;
        }
        if (!r.is_object()) return Fail(path, "expected an object or \"stretch\"");
        bool stretch = false;
        if (auto e = LayoutJson::ReadBool(r, "stretch", stretch); !e.empty()) return Fail(path, e);
        // Applied before the members below, so they can adjust a stretched rectangle.
        if (stretch) t.Stretch();
        if (!Vec(r, "anchorMin", t.anchorMin, path) || !Vec(r, "anchorMax", t.anchorMax, path) ||
            !Vec(r, "pivot", t.pivot, path) || !Vec(r, "pos", t.anchoredPosition, path) ||
            !Vec(r, "size", t.sizeDelta, path))
            return false;
        if (auto it = r.find("scale"); it != r.end()) {
            if (it->is_number()) {
                float s = it->get<float>();
                // A single number scales all three axes; [2, 3] leaves z at 1.
                t.localScale = {s, s, s};
            } else if (it->is_array() && (it->size() == 2 || it->size() == 3) &&
                       std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
                t.localScale = {(*it)[0].get<float>(), (*it)[1].get<float>(),
                                it->size() == 3 ? (*it)[2].get<float>() : 1.f};
            } else {
                return Fail(Join(path, "scale"), "expected a number or [x, y]");
            }
        }
        if (auto e = LayoutJson::ReadFloat(r, "rotation", t.localRotation); !e.empty()) return Fail(path, e);
        return true;
    }

    bool LoadTemplate(const std::string& name, const std::string& path, std::unique_ptr<GameObject>& out) {
        if (!SafeName(name)) return Fail(path, "template: bad layout name \"" + name + "\"");
        // The stack holds the chain of layouts now being built, so a loop through several files is
        // caught too: if hud includes button and button includes hud, the second hud fails.
        for (auto& s : stack_)
            if (s == name) return Fail(path, "template: \"" + name + "\" includes itself");
        std::string text;
        std::string file = S().dir + "/" + name + ".json";
        if (!ReadFile(file, text)) return Fail(path, "template: no layout \"" + name + "\" (" + file + ")");
        // A copy, so the name counts only inside this template; two siblings can still use the
        // same one.
        auto stack = stack_;
        stack.push_back(name);
        // The inner Builder has its own root and links: "/A" inside the template starts at the
        // template's root, and its links are resolved before this node's settings are applied.
        Builder inner("layouts/" + name + ".json", std::move(stack));
        LayoutResult r = inner.Build(text);
        if (!r) {
            error_ = file_ + ": " + Join(path, "template") + ": " + r.error;
            return false;
        }
        out = std::move(r.root);
        return true;
    }

    // Starts from a template or an empty object, then applies name, rectangle, components and
    // children on top. `out` is filled only on success; on failure the partly built node is
    // destroyed.
    bool BuildNode(const json& j, const std::string& path, std::unique_ptr<GameObject>& out, bool isRoot) {
        if (!j.is_object()) return Fail(path, "expected an object");
        std::unique_ptr<GameObject> node;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) return Fail(Join(path, "template"), "expected a layout name");
            if (!LoadTemplate(it->get<std::string>(), path, node)) return false;
        } else {
            node = std::make_unique<GameObject>("GameObject");
        }
        // Set before any factory runs, as factories may ask for root(). The object stays in place
        // when its owning pointer is moved, so the pointer remains valid.
        if (isRoot) root_ = node.get();
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail(Join(path, "name"), "expected a string");
            node->SetName(it->get<std::string>());
        }
        // Without an "active" member the node keeps its present flag, so a template that is
        // switched off stays off.
        bool active = node->activeSelf();
        if (auto e = LayoutJson::ReadBool(j, "active", active); !e.empty()) return Fail(path, e);
        if (auto it = j.find("rect"); it != j.end())
            if (!ReadRect(*it, node->transform, Join(path, "rect"))) return false;
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail(Join(path, "components"), "expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                std::string cpath = Join(path, "components[" + std::to_string(i) + "]");
                if (!c.is_object()) return Fail(cpath, "expected an object");
                auto type = c.find("type");
                if (type == c.end() || !type->is_string()) return Fail(cpath, "type: expected a component name");
                const auto* factory = ComponentRegistry::Find(type->get<std::string>());
                if (!factory) return Fail(cpath, "type: unknown component \"" + type->get<std::string>() + "\"");
                // Must be set before the factory is called, because Defer reads it.
                currentPath_ = cpath;
                std::string e = (*factory)(*node, c, *this);
                if (!e.empty()) return Fail(cpath, e);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail(Join(path, "children"), "expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                std::unique_ptr<GameObject> child;
                if (!BuildNode((*it)[i], Join(path, "children[" + std::to_string(i) + "]"), child, false)) return false;
                // A child joins its parent only once it is complete. While its factories run it
                // has no parent yet and its own listed children do not exist, which is why
                // references by path belong in Defer.
                node->AddChild(std::move(child));
            }
        }
        // The root's flag is applied last, after links ran on an active tree.
        if (isRoot) rootActive_ = active;
        else if (!active) node->SetActive(false);
        out = std::move(node);
        return true;
    }

    std::string file_;
    // Names of the layouts being built, outermost first, this one last.
    std::vector<std::string> stack_;
    std::string error_;
    std::string currentPath_;
    // Not owned; the tree belongs to the unique_ptr in Build.
    GameObject* root_ = nullptr;
    bool rootActive_ = true;
    std::vector<std::pair<std::string, std::function<std::string()>>> deferred_;
};

}  // namespace

void LayoutLoader::SetSpriteProvider(SpriteProvider provider) { S().provider = std::move(provider); }
const LayoutLoader::SpriteProvider& LayoutLoader::spriteProvider() { return S().provider; }
void LayoutLoader::SetLayoutsDir(std::string dir) { S().dir = std::move(dir); }
const std::string& LayoutLoader::layoutsDir() { return S().dir; }

LayoutResult LayoutLoader::Load(std::string_view name) {
    LayoutResult r;
    std::string label = "layouts/" + std::string(name) + ".json";
    if (!SafeName(name)) {
        r.error = label + ": bad layout name";
        return r;
    }
    std::string text;
    std::string file = S().dir + "/" + std::string(name) + ".json";
    if (!ReadFile(file, text)) {
        r.error = label + ": cannot read " + file;
        return r;
    }
    // The stack starts with the layout's own name, so a file that includes itself is caught at
    // once.
    Builder b(label, {std::string(name)});
    return b.Build(text);
}

LayoutResult LayoutLoader::LoadFromString(std::string_view jsonText, std::string_view fileLabel) {
    // The label is used only in error messages; with no layout name of its own, the text starts
    // with an empty stack.
    Builder b(std::string(fileLabel), {});
    return b.Build(jsonText);
}

}  // namespace Platform
