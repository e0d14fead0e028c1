/*
 * Turns the JSON description of a component into a live component on a GameObject, one factory per
 * type name. A factory adds its component first, then copies keys into its fields through the Read
 * helpers, and returns an empty string on success or a message on the first bad key. References to
 * other objects can't be resolved while the tree is still being built, so they are queued with
 * ctx.Defer and looked up by path afterwards. Those queued steps hold Handles and do nothing if
 * their object is gone. RegisterAll puts the factories into the table that the registry searches.
 */
#include "platform/ui/BuiltinComponents.h"

#include <initializer_list>
#include <utility>

#include "platform/input/ClickHandler.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiSprites.h"

namespace Platform {

namespace {

using json = nlohmann::json;
using namespace LayoutJson;

// Returns from the enclosing function with the message if expr yields a non-empty one, so it works
// only in functions returning std::string. expr is evaluated once. The do/while wrapper makes it a
// single statement, which lets it stand after an else without braces, as in MakeGrid. Fields read
// before the failure keep their new values, and the component stays on the object.
#define QL_TRY(expr)                                  \
    do {                                              \
        if (auto e_ = (expr); !e_.empty()) return e_; \
    } while (0)

// Looks the string under key up in the name/value pairs by exact, case-sensitive match. An absent
// key is no error and leaves out as it was, so the component's own default stands. A value that
// isn't a string gets the same message as an unknown name.
template <class E>
std::string ReadEnum(const json& d, const char* key, std::initializer_list<std::pair<const char*, E>> values, E& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        for (auto& [name, v] : values)
            if (s == name) {
                out = v;
                return {};
            }
    }
    // Lists the accepted names in the order given, for example: transition: expected one of "None"
    // "ColorTint".
    std::string msg = std::string(key) + ": expected one of";
    for (auto& [name, v] : values) msg += std::string(" \"") + name + "\"";
    return msg;
}

// Shared by Text and the layout groups, so "align" and "childAlignment" accept the same nine
// names.
std::string ReadAlign(const json& d, const char* key, TextAlign& out) {
    return ReadEnum<TextAlign>(d, key,
                               {{"UpperLeft", TextAlign::UpperLeft},
                                {"UpperCenter", TextAlign::UpperCenter},
                                {"UpperRight", TextAlign::UpperRight},
                                {"MiddleLeft", TextAlign::MiddleLeft},
                                {"MiddleCenter", TextAlign::MiddleCenter},
                                {"MiddleRight", TextAlign::MiddleRight},
                                {"LowerLeft", TextAlign::LowerLeft},
                                {"LowerCenter", TextAlign::LowerCenter},
                                {"LowerRight", TextAlign::LowerRight}},
                               out);
}

// [left, top, right, bottom], one number for all sides, or {"left":…, "top":…, …}.
template <class T>
std::string ReadSides(const json& d, const char* key, float& l, float& t, float& r, float& b) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    // A plain 8 gives 8 on all four sides.
    if (it->is_number()) {
        l = t = r = b = it->get<float>();
        return {};
    }
    // The elements are checked before any is stored, so an array of the wrong length or with a
    // non-number in it changes none of the outputs.
    if (it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
        l = (*it)[0].get<float>();
        t = (*it)[1].get<float>();
        r = (*it)[2].get<float>();
        b = (*it)[3].get<float>();
        return {};
    }
    // Sides missing from the object keep their current value: with all four at 4, {"left": 10}
    // gives 10, 4, 4, 4. A bad side is reported under its own name, such as "left", not under key.
    if (it->is_object()) {
        QL_TRY(ReadFloat(*it, "left", l));
        QL_TRY(ReadFloat(*it, "top", t));
        QL_TRY(ReadFloat(*it, "right", r));
        QL_TRY(ReadFloat(*it, "bottom", b));
        return {};
    }
    return std::string(key) + ": expected [left, top, right, bottom]";
}

// Keys common to everything drawn. ReadColor also takes "alpha", so {"color": "#FF0000", "alpha":
// 0.5} gives a half-transparent red.
std::string ReadGraphic(const json& d, Graphic& g) {
    QL_TRY(ReadColor(d, "color", g.color));
    QL_TRY(ReadBool(d, "raycastTarget", g.raycastTarget));
    return {};
}

// A reference by path to another object of the layout, linked once the tree is complete.
template <class T, class Set>
void Link(const json& d, const char* key, const char* fallbackPath, GameObject& go, LayoutBuildContext& ctx, Set set) {
    // fallbackPath may be null, meaning that the link has no default and is made only when the
    // description names a path.
    std::string path = fallbackPath ? fallbackPath : "";
    bool given = false;
    // A value that isn't a string is treated like an absent key: the fallback path applies and
    // given stays false.
    if (auto it = d.find(key); it != d.end() && it->is_string()) {
        path = it->get<std::string>();
        given = true;
    }
    if (path.empty()) return;
    // The deferred step runs after this function has returned, so it takes a Handle to go and its
    // own copies of the path and key. ctx is captured by reference and must still exist when the
    // step runs.
    Handle<GameObject> self(&go);
    std::string member = key;
    ctx.Defer([self, path, member, given, &ctx, set]() -> std::string {
        if (!self) return {};
        // The path is resolved relative to the object that holds the component.
        GameObject* target = ctx.Resolve(*self.Get(), path);
        T* c = target ? target->GetComponent<T>() : nullptr;
        // Only a path written in the description is an error when nothing suitable is found. A
        // missing default is accepted and set is not called: an InputField without a "Placeholder"
        // object simply has no placeholder linked. An object that exists but lacks a T counts as
        // not found.
        if (!c) return given ? member + ": no suitable object at \"" + path + "\"" : std::string{};
        set(c);
        return {};
    });
}

// Keys common to Button, Toggle and InputField, each of which passes itself as s. go must be the
// object that carries s, since "target" is resolved from there.
std::string ReadSelectable(const json& d, Selectable& s, GameObject& go, LayoutBuildContext& ctx) {
    QL_TRY(ReadBool(d, "interactable", s.interactable));
    QL_TRY(ReadEnum<Selectable::Transition>(
        d, "transition", {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}},
        s.transition));
    QL_TRY(ReadColor(d, "pressedColor", s.colors.pressedColor));
    QL_TRY(ReadColor(d, "disabledColor", s.colors.disabledColor));
    // The setter runs later, so it holds a Handle rather than the reference s and checks it before
    // writing.
    Handle<Selectable> self(&s);
    Link<Graphic>(d, "target", nullptr, go, ctx, [self](Graphic* g) {
        if (self) self->targetGraphic = g;
    });
    return {};
}

// The order of the steps matters: the sprite is applied first so that explicit keys after it can
// override what it set, "sliced" comes after "imageType", and the native size is taken last.
std::string MakeImage(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* img = go.AddComponent<Image>();
    QL_TRY(ReadGraphic(d, *img));
    std::string spriteName;
    QL_TRY(ReadString(d, "sprite", spriteName));
    if (!spriteName.empty()) {
        SlicedSprite procedural;
        // Names known to UiSprites win over sprites the context could load under the same name.
        // Only when the name is unknown there is LoadSprite asked.
        if (UiSprites::FromName(spriteName, procedural)) {
            procedural.ApplyTo(*img);
        } else {
            std::string err;
            img->sprite = ctx.LoadSprite(spriteName, err);
            // The loader's own message is preferred; if it gave none, the message names the sprite
            // that was asked for.
            if (!img->sprite) return "sprite: " + (err.empty() ? "no sprite \"" + spriteName + "\"" : err);
        }
    }
    QL_TRY(ReadEnum<Image::Type>(
        d, "imageType",
        {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}},
        img->type));
    // Giving borders implies the sliced type and overrides "imageType": {"imageType": "Simple",
    // "sliced": 12} ends up Sliced with a border of 12 on each side.
    if (d.contains("sliced")) {
        QL_TRY(ReadSides<float>(d, "sliced", img->border.left, img->border.top, img->border.right, img->border.bottom));
        img->type = Image::Type::Sliced;
    }
    QL_TRY(ReadFloat(d, "pixelsPerUnitMultiplier", img->pixelsPerUnitMultiplier));
    QL_TRY(ReadBool(d, "preserveAspect", img->preserveAspect));
    QL_TRY(ReadBool(d, "fillCenter", img->fillCenter));
    QL_TRY(ReadFloat(d, "fillAmount", img->fillAmount));
    QL_TRY(ReadInt(d, "fillOrigin", img->fillOrigin));
    QL_TRY(ReadEnum<Image::FillMethod>(
        d, "fillMethod", {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}},
        img->fillMethod));
    // Done once the sprite and pixelsPerUnitMultiplier are in place, so that the size is taken
    // from the finished image.
    bool native = false;
    QL_TRY(ReadBool(d, "nativeSize", native));
    if (native) img->SetNativeSize();
    return {};
}

// Uses the same loader as Image but keeps just the texture of the loaded sprite; the sprite's
// other settings are not applied. Without "texture" the component is still created and valid.
std::string MakeRawImage(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* img = go.AddComponent<RawImage>();
    QL_TRY(ReadGraphic(d, *img));
    std::string name;
    QL_TRY(ReadString(d, "texture", name));
    if (!name.empty()) {
        std::string err;
        SpritePtr s = ctx.LoadSprite(name, err);
        if (!s) return "texture: " + (err.empty() ? "no picture \"" + name + "\"" : err);
        img->texture = s->texture;
    }
    // All four numbers are checked before uvRect is assigned, so a bad entry leaves the default
    // rectangle. The order is x, y, width, height, unlike the left, top, right, bottom order of
    // ReadSides.
    if (auto it = d.find("uvRect"); it != d.end()) {
        if (!it->is_array() || it->size() != 4) return "uvRect: expected [x, y, width, height]";
        for (auto& v : *it)
            if (!v.is_number()) return "uvRect: expected [x, y, width, height]";
        img->uvRect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    }
    return {};
}

// Most keys map straight to a field, but style and overflow are built from separate flags. Those
// fields are therefore always written, even when the flags are absent.
std::string MakeText(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* t = go.AddComponent<Text>();
    QL_TRY(ReadGraphic(d, *t));
    QL_TRY(ReadString(d, "text", t->text));
    QL_TRY(ReadString(d, "font", t->font));
    QL_TRY(ReadFloat(d, "fontSize", t->fontSize));
    QL_TRY(ReadAlign(d, "align", t->alignment));
    QL_TRY(ReadBool(d, "richText", t->richText));
    QL_TRY(ReadFloat(d, "lineSpacing", t->lineSpacing));
    // Defaults for absent flags: normal style, wrapped lines, and text that may run past the
    // bottom of its rectangle.
    bool bold = false, italic = false, wrap = true, truncate = false;
    QL_TRY(ReadBool(d, "bold", bold));
    QL_TRY(ReadBool(d, "italic", italic));
    QL_TRY(ReadBool(d, "wrap", wrap));
    QL_TRY(ReadBool(d, "truncate", truncate));
    // Both flags together select the combined style, so that case has to be tested before either
    // flag alone.
    t->fontStyle = bold && italic ? FontStyle::BoldAndItalic
                   : bold         ? FontStyle::Bold
                   : italic       ? FontStyle::Italic
                                  : FontStyle::Normal;
    t->horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    t->verticalOverflow = truncate ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow;
    return {};
}

// onClick is not set from the description; code has to attach handlers after the layout is built.
std::string MakeButton(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* b = go.AddComponent<Button>();
    return ReadSelectable(d, *b, go, ctx);
}

// Collects the initial state now but applies it in a deferred step, because both branches of that
// step depend on references that are themselves linked later.
std::string MakeToggle(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* t = go.AddComponent<Toggle>();
    QL_TRY(ReadSelectable(d, *t, go, ctx));
    bool on = false;
    QL_TRY(ReadBool(d, "isOn", on));
    Handle<Toggle> self(t);
    // There is no default path: without "graphic" the toggle gets no mark to show or hide from
    // here.
    Link<Graphic>(d, "graphic", nullptr, go, ctx, [self](Graphic* g) {
        if (self) self->graphic = g;
    });
    // Goes through SetGroup instead of writing a field, so the toggle itself handles joining the
    // group.
    Link<ToggleGroup>(d, "group", nullptr, go, ctx, [self](ToggleGroup* g) {
        if (self) self->SetGroup(g);
    });
    // Applied last, once graphic and group are known.
    ctx.Defer([self, on]() -> std::string {
        if (!self) return {};
        // Uses the variant without notification, so building a layout doesn't report a change to
        // listeners. When off, the toggle's state is left alone and just the graphic is hidden, if
        // one was linked.
        if (on) self->SetIsOnWithoutNotify(true);
        else if (self->graphic) self->graphic->SetEnabled(false);
        return {};
    });
    return {};
}

std::string MakeToggleGroup(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* g = go.AddComponent<ToggleGroup>();
    return ReadBool(d, "allowSwitchOff", g->allowSwitchOff);
}

// The text is read at once but set last, in a deferred step queued behind the links, so it relies
// on deferred steps running in the order they were queued.
std::string MakeInputField(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* f = go.AddComponent<InputField>();
    QL_TRY(ReadSelectable(d, *f, go, ctx));
    QL_TRY(ReadInt(d, "characterLimit", f->characterLimit));
    QL_TRY(ReadBool(d, "readOnly", f->readOnly));
    bool multi = false, password = false;
    QL_TRY(ReadBool(d, "multiLine", multi));
    QL_TRY(ReadBool(d, "password", password));
    // Written even when the keys are absent, which gives a single line of standard text.
    f->lineType = multi ? InputField::LineType::MultiLineNewline : InputField::LineType::SingleLine;
    f->contentType = password ? InputField::ContentType::Password : InputField::ContentType::Standard;
    std::string text;
    QL_TRY(ReadString(d, "text", text));
    Handle<InputField> self(f);
    // Objects at the paths "Text" and "Placeholder" are picked up without being mentioned. Naming
    // a path in the description replaces the default and makes a failed lookup an error.
    Link<Text>(d, "textComponent", "Text", go, ctx, [self](Text* t) {
        if (self) self->textComponent = t;
    });
    Link<Graphic>(d, "placeholder", "Placeholder", go, ctx, [self](Graphic* g) {
        if (self) self->placeholder = g;
    });
    // Set without notification, and after textComponent is known. It runs for an absent "text"
    // too, then with an empty string.
    ctx.Defer([self, text]() -> std::string {
        if (self) self->SetTextWithoutNotify(text);
        return {};
    });
    return {};
}

std::string MakeScrollRect(GameObject& go, const json& d, LayoutBuildContext& ctx) {
    auto* s = go.AddComponent<ScrollRect>();
    QL_TRY(ReadBool(d, "horizontal", s->horizontal));
    QL_TRY(ReadBool(d, "vertical", s->vertical));
    QL_TRY(ReadBool(d, "inertia", s->inertia));
    QL_TRY(ReadFloat(d, "decelerationRate", s->decelerationRate));
    QL_TRY(ReadEnum<ScrollRect::MovementType>(
        d, "movementType",
        {{"Clamped", ScrollRect::MovementType::Clamped}, {"Unrestricted", ScrollRect::MovementType::Unrestricted}},
        s->movementType));
    // Link is not used here because content and viewport refer to whole objects, not to a
    // component on them. Both are optional, but a value that isn't a string is reported
    // immediately.
    for (const char* key : {"content", "viewport"}) {
        auto it = d.find(key);
        if (it == d.end()) continue;
        if (!it->is_string()) return std::string(key) + ": expected a path";
        std::string path = it->get<std::string>();
        Handle<ScrollRect> self(s);
        Handle<GameObject> from(&go);
        bool isContent = std::string_view(key) == "content";
        // key is captured as a plain pointer, which works because both names are string literals
        // and live as long as the program. path is a copy, and ctx must outlive the step.
        ctx.Defer([self, from, path, isContent, key, &ctx]() -> std::string {
            if (!self || !from) return {};
            GameObject* target = ctx.Resolve(*from.Get(), path);
            if (!target) return std::string(key) + ": no object at \"" + path + "\"";
            (isContent ? self->content : self->viewport) = target;
            return {};
        });
    }
    return {};
}

// Keys common to the linear groups and the grid. Padding accepts every form ReadSides does, so
// "padding": 16 and "padding": [16, 16, 16, 16] are equivalent.
std::string ReadLayoutGroup(const json& d, LayoutGroup& g) {
    QL_TRY(ReadSides<float>(d, "padding", g.padding.left, g.padding.top, g.padding.right, g.padding.bottom));
    QL_TRY(ReadAlign(d, "childAlignment", g.childAlignment));
    return {};
}

template <class G>
std::string MakeLinearGroup(GameObject& go, const json& d, LayoutBuildContext&) {
    // G is HorizontalLayoutGroup or VerticalLayoutGroup. One body serves both because they share
    // these field names; another G would need the same fields. spacing is a single number here,
    // while the grid has one for each axis.
    auto* g = go.AddComponent<G>();
    QL_TRY(ReadLayoutGroup(d, *g));
    QL_TRY(ReadFloat(d, "spacing", g->spacing));
    QL_TRY(ReadBool(d, "childControlWidth", g->childControlWidth));
    QL_TRY(ReadBool(d, "childControlHeight", g->childControlHeight));
    QL_TRY(ReadBool(d, "childForceExpandWidth", g->childForceExpandWidth));
    QL_TRY(ReadBool(d, "childForceExpandHeight", g->childForceExpandHeight));
    return {};
}

// cellSize must be an [x, y] pair; unlike spacing it has no short form.
std::string MakeGrid(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* g = go.AddComponent<GridLayoutGroup>();
    QL_TRY(ReadLayoutGroup(d, *g));
    QL_TRY(ReadVector2(d, "cellSize", g->cellSize));
    // A single number applies to both axes, so 10 becomes {10, 10}. Anything else goes to
    // ReadVector2, which accepts [x, y], leaves the default when the key is absent and reports
    // other values.
    if (auto it = d.find("spacing"); it != d.end() && it->is_number())
        g->spacing = {it->get<float>(), it->get<float>()};
    else QL_TRY(ReadVector2(d, "spacing", g->spacing));
    QL_TRY(ReadEnum<GridLayoutGroup::Constraint>(d, "constraint",
                                                 {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                                  {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                                  {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}},
                                                 g->constraint));
    // Read independently of "constraint", so a count may be given with any constraint and is
    // stored as is.
    QL_TRY(ReadInt(d, "constraintCount", g->constraintCount));
    QL_TRY(ReadEnum<GridLayoutGroup::Axis>(
        d, "startAxis",
        {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}},
        g->startAxis));
    return {};
}

// Each size is optional. A key left out keeps the value LayoutElement was constructed with, so a
// description lists just the sizes it wants to change.
std::string MakeLayoutElement(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* e = go.AddComponent<LayoutElement>();
    QL_TRY(ReadBool(d, "ignoreLayout", e->ignoreLayout));
    QL_TRY(ReadFloat(d, "minWidth", e->minWidth));
    QL_TRY(ReadFloat(d, "minHeight", e->minHeight));
    QL_TRY(ReadFloat(d, "preferredWidth", e->preferredWidth));
    QL_TRY(ReadFloat(d, "preferredHeight", e->preferredHeight));
    QL_TRY(ReadFloat(d, "flexibleWidth", e->flexibleWidth));
    QL_TRY(ReadFloat(d, "flexibleHeight", e->flexibleHeight));
    return {};
}

std::string MakeContentSizeFitter(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* f = go.AddComponent<ContentSizeFitter>();
    using M = ContentSizeFitter::FitMode;
    // Named once so that both axes accept the same modes. The pairs live as long as this variable,
    // so the list can be passed twice.
    std::initializer_list<std::pair<const char*, M>> modes = {
        {"Unconstrained", M::Unconstrained}, {"MinSize", M::MinSize}, {"PreferredSize", M::PreferredSize}};
    QL_TRY(ReadEnum<M>(d, "horizontalFit", modes, f->horizontalFit));
    QL_TRY(ReadEnum<M>(d, "verticalFit", modes, f->verticalFit));
    return {};
}

std::string MakeAspectRatioFitter(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* f = go.AddComponent<AspectRatioFitter>();
    using M = AspectRatioFitter::AspectMode;
    QL_TRY(ReadEnum<M>(d, "aspectMode",
                       {{"None", M::None},
                        {"WidthControlsHeight", M::WidthControlsHeight},
                        {"HeightControlsWidth", M::HeightControlsWidth},
                        {"FitInParent", M::FitInParent},
                        {"EnvelopeParent", M::EnvelopeParent}},
                       f->aspectMode));
    QL_TRY(ReadFloat(d, "aspectRatio", f->aspectRatio));
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // The check also runs when the key is absent, where the default of 1 passes.
    if (!(f->aspectRatio > 0)) return "aspectRatio: expected a number above 0";
    return {};
}

// alpha is stored as read, without clamping to 0..1, unlike the "alpha" that ReadColor handles.
std::string MakeCanvasGroup(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* g = go.AddComponent<CanvasGroup>();
    QL_TRY(ReadFloat(d, "alpha", g->alpha));
    QL_TRY(ReadBool(d, "interactable", g->interactable));
    QL_TRY(ReadBool(d, "blocksRaycasts", g->blocksRaycasts));
    QL_TRY(ReadBool(d, "ignoreParentGroups", g->ignoreParentGroups));
    return {};
}

std::string MakeCanvas(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* c = go.AddComponent<Canvas>();
    return ReadInt(d, "sortingOrder", c->sortingOrder);
}

// Only stores the settings. The factor is computed at each Canvas::Layout, which uses 1 in place
// of a result that isn't above 0.
std::string MakeCanvasScaler(GameObject& go, const json& d, LayoutBuildContext&) {
    auto* s = go.AddComponent<CanvasScaler>();
    QL_TRY(ReadEnum<CanvasScaler::ScaleMode>(d, "uiScaleMode",
                                             {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                              {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}},
                                             s->uiScaleMode));
    QL_TRY(ReadVector2(d, "referenceResolution", s->referenceResolution));
    QL_TRY(ReadFloat(d, "matchWidthOrHeight", s->matchWidthOrHeight));
    QL_TRY(ReadFloat(d, "scaleFactor", s->scaleFactor));
    return {};
}

#undef QL_TRY

}  // namespace

// try_emplace leaves an entry that is already in t untouched, so these factories never replace one
// registered under the same name. The keys are the exact, case-sensitive type names a layout uses.
void BuiltinComponents::RegisterAll(std::map<std::string, ComponentRegistry::Factory, std::less<>>& t) {
    t.try_emplace("Image", MakeImage);
    t.try_emplace("RawImage", MakeRawImage);
    t.try_emplace("Text", MakeText);
    t.try_emplace("Button", MakeButton);
    t.try_emplace("Toggle", MakeToggle);
    t.try_emplace("ToggleGroup", MakeToggleGroup);
    t.try_emplace("InputField", MakeInputField);
    t.try_emplace("ScrollRect", MakeScrollRect);
    // Components without keys of their own ignore the description, so unknown or extra keys raise
    // no error.
    t.try_emplace("RectMask2D", [](GameObject& go, const json&, LayoutBuildContext&) {
        go.AddComponent<RectMask2D>();
        return std::string{};
    });
    t.try_emplace("ClickHandler", [](GameObject& go, const json&, LayoutBuildContext&) {
        go.AddComponent<ClickHandler>();
        return std::string{};
    });
    t.try_emplace("HorizontalLayoutGroup", MakeLinearGroup<HorizontalLayoutGroup>);
    t.try_emplace("VerticalLayoutGroup", MakeLinearGroup<VerticalLayoutGroup>);
    t.try_emplace("GridLayoutGroup", MakeGrid);
    t.try_emplace("LayoutElement", MakeLayoutElement);
    t.try_emplace("ContentSizeFitter", MakeContentSizeFitter);
    t.try_emplace("AspectRatioFitter", MakeAspectRatioFitter);
    t.try_emplace("CanvasGroup", MakeCanvasGroup);
    t.try_emplace("Canvas", MakeCanvas);
    t.try_emplace("CanvasScaler", MakeCanvasScaler);
}

}  // namespace Platform
