/*
 * Builds Camera, SpriteRenderer and ParticleSystem components from layout JSON.
 * RegisterWorldComponents gives ComponentRegistry one build function per type name; each adds its
 * component to the object first and then reads the members into it. Readers report trouble as a
 * string, empty meaning success, and Errors keeps the first message while the remaining members
 * are still read. Some malformed lists and objects end a build early. Either way the component
 * stays attached to the object after an error.
 */
#include "platform/world/WorldComponents.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/ComponentRegistry.h"
#include "platform/world/Camera.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/ParticleTextures.h"
#include "platform/world/SpriteRenderer.h"

namespace Platform {

namespace {

using nlohmann::json;

// Keeps the first error of a run of member readers.
struct Errors {
    std::string first;
    void operator()(std::string e) {
        if (first.empty() && !e.empty()) first = std::move(e);
    }
};

// Accepts a single number or a [min, max] pair, so both 4 and [1, 2] work. A missing key or a
// malformed value leaves out as the caller had it, but only the malformed value is an error.
std::string ReadRange(const json& desc, const char* key, ParticleRange& out) {
    auto it = desc.find(key);
    if (it == desc.end()) return "";
    if (it->is_number()) {
        out = ParticleRange(it->get<float>());
        return "";
    }
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out = ParticleRange((*it)[0].get<float>(), (*it)[1].get<float>());
        return "";
    }
    return std::string(key) + ": expected a number or [min, max]";
}

// 256-entry lookup from control points; an absent curve stays empty, which means unchanged.
std::string ReadCurve(const json& desc, const char* key, std::vector<uint8_t>& out) {
    auto it = desc.find(key);
    if (it == desc.end()) return "";
    std::vector<Vector2> points;
    if (!it->is_array()) return std::string(key) + ": expected a list of [input, output] points";
    // Points are gathered in a local list, so a malformed one returns before out has been touched.
    for (const json& p : *it) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return std::string(key) + ": expected a list of [input, output] points";
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    // An empty list counts as an absent curve; the code below relies on at least one point for
    // front() and back().
    if (points.empty()) return "";
    // The file may list its points in any order, but the segment search below needs ascending
    // inputs.
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    out.resize(256);
    for (int i = 0; i < 256; ++i) {
        const float x = i / 255.f;
        // Inputs below the first point match no segment and keep this value, so the curve is flat
        // there, as it is from the last point onwards.
        float y = points.front().y;
        if (x >= points.back().x) {
            y = points.back().y;
        } else {
            for (size_t k = 0; k + 1 < points.size(); ++k)
                if (x >= points[k].x && x <= points[k + 1].x) {
                    const float span = points[k + 1].x - points[k].x;
                    // Two points with the same input make a span of zero; the segment's end value
                    // is then taken instead of dividing by it.
                    y = span > 0 ? Lerp(points[k].y, points[k + 1].y, (x - points[k].x) / span) : points[k + 1].y;
                    break;
                }
        }
        // With the points [0,0], [0.5,0.6] and [1,1], entry 51 has x = 0.2, lies 0.4 of the way
        // along the first segment, gets y = 0.24 and is stored as 61. The clamp keeps outputs
        // outside 0..1 from overflowing the byte.
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(Clamp01(y) * 255.f));
    }
    return "";
}

std::string BuildCamera(GameObject& go, const json& desc) {
    auto* cam = go.AddComponent<Camera>();
    Errors err;
    err(LayoutJson::ReadFloat(desc, "orthographicSize", cam->orthographicSize));
    err(LayoutJson::ReadColor(desc, "backgroundColor", cam->backgroundColor));
    err(LayoutJson::ReadFloat(desc, "depth", cam->depth));
    std::string clear;
    err(LayoutJson::ReadString(desc, "clearFlags", clear));
    // An absent or empty clearFlags selects SolidColor; an unknown word is reported and leaves the
    // camera's setting as it was.
    if (clear == "Nothing") cam->clearFlags = Camera::ClearFlags::Nothing;
    else if (clear.empty() || clear == "SolidColor") cam->clearFlags = Camera::ClearFlags::SolidColor;
    else err("clearFlags: expected \"SolidColor\" or \"Nothing\"");

    if (auto it = desc.find("effects"); it != desc.end()) {
        if (!it->is_array()) return "effects: expected a list";
        for (size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            const std::string where = "effects[" + std::to_string(i) + "].";
            if (!e.is_object()) return where + ": expected an object";
            ImageEffect fx;
            std::string kind;
            // Each effect has a collector of its own, so that its message can carry the list
            // index, as in "effects[1].kind: ...". The first faulty effect ends the build: those
            // before it are already on the camera, while it and those after it are not.
            Errors fxErr;
            fxErr(LayoutJson::ReadString(e, "kind", kind));
            // An effect has no default kind: a missing one leaves the string empty and ends in the
            // error branch.
            if (kind == "Grayscale") fx.kind = ImageEffect::Kind::Grayscale;
            else if (kind == "Sepia") fx.kind = ImageEffect::Kind::Sepia;
            else if (kind == "ColorCurves") fx.kind = ImageEffect::Kind::ColorCurves;
            else if (kind == "Blur") fx.kind = ImageEffect::Kind::Blur;
            else fxErr("kind: expected \"Grayscale\", \"Sepia\", \"ColorCurves\" or \"Blur\"");
            fxErr(LayoutJson::ReadFloat(e, "amount", fx.amount));
            fxErr(LayoutJson::ReadInt(e, "blurIterations", fx.blurIterations));
            fxErr(LayoutJson::ReadFloat(e, "blurSize", fx.blurSize));
            fxErr(ReadCurve(e, "red", fx.curveR));
            fxErr(ReadCurve(e, "green", fx.curveG));
            fxErr(ReadCurve(e, "blue", fx.curveB));
            bool enabled = true;
            fxErr(LayoutJson::ReadBool(e, "enabled", enabled));
            if (!fxErr.first.empty()) return where + fxErr.first;
            cam->effects.push_back(std::move(fx));
            // The enabled state is set by index, so the effect has to be in the list first; size()
            // - 1 is the one just pushed.
            cam->SetEffectEnabled(cam->effects.size() - 1, enabled);
        }
    }
    return err.first;
}

// An absent or empty name is no error and leaves out unchanged. A failed load sets out to null and
// reports the loader's message, or the quoted name with "not found" when the loader gave none.
std::string ReadSprite(const json& desc, LayoutBuildContext& ctx, SpritePtr& out) {
    std::string name;
    if (auto e = LayoutJson::ReadString(desc, "sprite", name); !e.empty()) return e;
    if (name.empty()) return "";
    std::string error;
    out = ctx.LoadSprite(name, error);
    if (!out) return "sprite: " + (error.empty() ? "\"" + name + "\" not found" : error);
    return "";
}

std::string BuildSpriteRenderer(GameObject& go, const json& desc, LayoutBuildContext& ctx) {
    auto* r = go.AddComponent<SpriteRenderer>();
    Errors err;
    // A sprite that fails to load does not stop the colour, sorting order and flips from being
    // read.
    err(ReadSprite(desc, ctx, r->sprite));
    err(LayoutJson::ReadColor(desc, "color", r->color));
    err(LayoutJson::ReadInt(desc, "sortingOrder", r->sortingOrder));
    err(LayoutJson::ReadBool(desc, "flipX", r->flipX));
    err(LayoutJson::ReadBool(desc, "flipY", r->flipY));
    return err.first;
}

// A missing shape keeps the values the system already has, whereas a shape object without a kind
// selects Cone. Messages from the inner object get a prefix, so "kind: ..." is returned as
// "shape.kind: ...".
std::string ReadShape(const json& desc, ParticleShape& shape) {
    auto it = desc.find("shape");
    if (it == desc.end()) return "";
    if (!it->is_object()) return "shape: expected an object";
    Errors err;
    std::string kind;
    err(LayoutJson::ReadString(*it, "kind", kind));
    if (kind == "Box") shape.kind = ParticleShape::Kind::Box;
    else if (kind == "Cone" || kind.empty()) shape.kind = ParticleShape::Kind::Cone;
    else if (kind == "Edge") shape.kind = ParticleShape::Kind::Edge;
    else err("kind: expected \"Box\", \"Cone\" or \"Edge\"");
    err(LayoutJson::ReadVector2(*it, "size", shape.boxSize));
    err(LayoutJson::ReadFloat(*it, "angle", shape.angle));
    err(LayoutJson::ReadFloat(*it, "radius", shape.radius));
    err(LayoutJson::ReadFloat(*it, "rotation", shape.rotation));
    return err.first.empty() ? "" : "shape." + err.first;
}

std::string BuildParticleSystem(GameObject& go, const json& desc, LayoutBuildContext& ctx) {
    // AddComponent already plays, but the system seeds itself and prewarms only at its first
    // step, so every setting read below still counts.
    auto* ps = go.AddComponent<ParticleSystem>();
    Errors err;
    err(LayoutJson::ReadFloat(desc, "duration", ps->duration));
    err(LayoutJson::ReadBool(desc, "looping", ps->looping));
    err(LayoutJson::ReadBool(desc, "playOnAwake", ps->playOnAwake));
    err(LayoutJson::ReadBool(desc, "prewarm", ps->prewarm));
    err(ReadRange(desc, "startLifetime", ps->startLifetime));
    err(ReadRange(desc, "startSpeed", ps->startSpeed));
    err(ReadRange(desc, "startSize", ps->startSize));
    err(ReadRange(desc, "startRotation", ps->startRotation));
    err(ReadRange(desc, "rotationOverLifetime", ps->rotationOverLifetime));
    err(LayoutJson::ReadColor(desc, "startColor", ps->startColor));
    err(LayoutJson::ReadFloat(desc, "gravityModifier", ps->gravityModifier));
    err(LayoutJson::ReadInt(desc, "maxParticles", ps->maxParticles));
    // ReadInt fills an int, so the unsigned seed passes through one, starting from the current
    // value so that it returns unchanged when nothing is read. A seed of -1 is stored as
    // 4294967295.
    int seed = static_cast<int>(ps->randomSeed);
    err(LayoutJson::ReadInt(desc, "randomSeed", seed));
    ps->randomSeed = static_cast<uint32_t>(seed);
    err(LayoutJson::ReadFloat(desc, "rateOverTime", ps->rateOverTime));
    if (auto it = desc.find("bursts"); it != desc.end()) {
        if (!it->is_array()) return "bursts: expected a list";
        // An entry that is not an object ends the build here, with the bursts before it already
        // added. A faulty time or count only goes into err, and reading carries on.
        for (const json& b : *it) {
            ParticleBurst burst;
            if (!b.is_object()) return "bursts: expected objects with time and count";
            err(LayoutJson::ReadFloat(b, "time", burst.time));
            err(LayoutJson::ReadInt(b, "count", burst.count));
            ps->bursts.push_back(burst);
        }
    }
    err(ReadShape(desc, ps->shape));
    err(LayoutJson::ReadVector2(desc, "velocity", ps->velocity));
    if (auto it = desc.find("colorOverLifetime"); it != desc.end()) {
        if (!it->is_object()) return "colorOverLifetime: expected {\"start\", \"end\"}";
        err(LayoutJson::ReadColor(*it, "start", ps->colorOverLifetime.start));
        err(LayoutJson::ReadColor(*it, "end", ps->colorOverLifetime.end));
    }
    // The pair travels as a vector, x for the start and y for the end, so [1, 0.5] sets a start of
    // 1 and an end of 0.5. It is loaded with the current values because both are written back
    // whether or not the key was present.
    Vector2 sizeOverLifetime{ps->sizeOverLifetimeStart, ps->sizeOverLifetimeEnd};
    err(LayoutJson::ReadVector2(desc, "sizeOverLifetime", sizeOverLifetime));
    ps->sizeOverLifetimeStart = sizeOverLifetime.x;
    ps->sizeOverLifetimeEnd = sizeOverLifetime.y;
    err(ReadSprite(desc, ctx, ps->sprite));
    std::string texture;
    err(LayoutJson::ReadString(desc, "texture", texture));
    // This has to follow ReadSprite: "Streak" replaces a sprite named in the same description,
    // while "SoftDot" or no texture at all leaves the sprite as it stands.
    if (texture == "Streak") ps->sprite = Sprite::Create(ParticleTextures::Streak());
    else if (!texture.empty() && texture != "SoftDot") err("texture: expected \"SoftDot\" or \"Streak\"");
    err(LayoutJson::ReadBool(desc, "alignToVelocity", ps->alignToVelocity));
    err(LayoutJson::ReadFloat(desc, "lengthScale", ps->lengthScale));
    err(LayoutJson::ReadInt(desc, "sortingOrder", ps->sortingOrder));
    // Checked last, so this message comes back only when no earlier member failed; zero is
    // accepted.
    if (ps->maxParticles < 0) err("maxParticles: expected a count of zero or more");
    return err.first;
}

}  // namespace

void RegisterWorldComponents() {
    // A function-local static is initialised on the first call only, even with several threads, so
    // later calls register nothing again.
    static const bool registered = [] {
        // BuildCamera takes no build context and is wrapped by SimpleFactory; the other two need
        // the context to load sprites.
        ComponentRegistry::Register("Camera", ComponentRegistry::SimpleFactory(BuildCamera));
        ComponentRegistry::Register("SpriteRenderer", ComponentRegistry::Factory(BuildSpriteRenderer));
        ComponentRegistry::Register("ParticleSystem", ComponentRegistry::Factory(BuildParticleSystem));
        return true;
    }();
    (void)registered;
}

}  // namespace Platform
