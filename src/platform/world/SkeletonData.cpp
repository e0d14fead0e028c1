/*
 * Loads a skeleton from JSON and samples it at a given time. Loading runs in a fixed order of
 * bones, slots, animations and pictures, because each stage turns names into indices of the
 * earlier ones or collects the names they use. Any structural error drops the half-built object
 * and returns null. For a pose, ComputePose lays the animated offsets over the setup values and
 * ComputeBoneMatrices chains the results from parent to child. Sampling relies on the keys being
 * sorted by time, which parsing takes care of.
 */
#include "platform/world/SkeletonData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace Platform {

namespace {

using nlohmann::json;

// A value of the wrong type counts as missing: "x": "5" gives the fallback, not 5 and not an
// error.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Missing, null and non-string values all become "", which is how a null attachment name comes to
// hide its slot.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Always answers false so that a parser can report and leave in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Stable, so keys with equal times stay in document order and KeyBefore settles on the last of
// them, giving an instant jump at that time.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Needs sorted keys, as it reads only the last one; an empty list counts as time 0.
template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.f : keys.back().time;
}

// Index of the last key whose time is <= t, or -1 when t is before every key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float t) {
    // Finds the first key later than t and steps back one. With keys at 0, 1 and 2, t = 1 gives
    // index 1, and t = -0.5 gives -1.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// The defaults fill in a missing coordinate with the value that changes nothing: 0 for translate,
// 1 for scale. On failure `out` may already hold some keys, so the caller must discard it.
bool ParseVectorKeys(const json& arr, float defX, float defY, std::vector<SkeletonData::VectorKey>& out) {
    if (!arr.is_array()) return false;
    for (const json& k : arr) {
        if (!k.is_object()) return false;
        out.push_back({Num(k, "time", 0), Num(k, "x", defX), Num(k, "y", defY)});
    }
    SortByTime(out);
    return true;
}

// The bones and slots of `data` must be complete before this runs, since timelines store their
// indices. An unknown name is an error, not a timeline to skip.
bool ParseAnimation(const SkeletonData& data, const std::string& name, const json& j, SkeletonData::Animation& anim,
                    std::string* error) {
    anim.name = name;
    float lastKey = 0;
    if (auto bonesIt = j.find("bones"); bonesIt != j.end()) {
        if (!bonesIt->is_object()) return Fail(error, "animation \"" + name + "\": bones must be an object");
        for (auto& [boneName, tl] : bonesIt->items()) {
            const int bone = data.FindBone(boneName);
            if (bone < 0) return Fail(error, "animation \"" + name + "\": unknown bone \"" + boneName + "\"");
            if (!tl.is_object()) return Fail(error, "animation \"" + name + "\": bad timeline of " + boneName);
            SkeletonData::BoneTimeline timeline;
            timeline.bone = bone;
            if (auto r = tl.find("rotate"); r != tl.end()) {
                if (!r->is_array()) return Fail(error, "animation \"" + name + "\": rotate must be a list");
                for (const json& k : *r) {
                    if (!k.is_object()) return Fail(error, "animation \"" + name + "\": bad rotate key");
                    timeline.rotate.push_back({Num(k, "time", 0), Num(k, "angle", 0)});
                }
                SortByTime(timeline.rotate);
            }
            if (auto t = tl.find("translate"); t != tl.end() && !ParseVectorKeys(*t, 0, 0, timeline.translate))
                return Fail(error, "animation \"" + name + "\": bad translate keys");
            if (auto s = tl.find("scale"); s != tl.end() && !ParseVectorKeys(*s, 1, 1, timeline.scale))
                return Fail(error, "animation \"" + name + "\": bad scale keys");
            lastKey =
                std::max({lastKey, LastTime(timeline.rotate), LastTime(timeline.translate), LastTime(timeline.scale)});
            anim.bones.push_back(std::move(timeline));
        }
    }
    if (auto slotsIt = j.find("slots"); slotsIt != j.end()) {
        if (!slotsIt->is_object()) return Fail(error, "animation \"" + name + "\": slots must be an object");
        for (auto& [slotName, tl] : slotsIt->items()) {
            const int slot = data.FindSlot(slotName);
            if (slot < 0) return Fail(error, "animation \"" + name + "\": unknown slot \"" + slotName + "\"");
            SkeletonData::SlotTimeline timeline;
            timeline.slot = slot;
            // A timeline that is not an object also yields tl.end(), so one test rejects both
            // cases. Unlike the bone channels, which are each optional, the attachment list is
            // required here.
            auto a = tl.is_object() ? tl.find("attachment") : tl.end();
            if (a == tl.end() || !a->is_array()) return Fail(error, "animation \"" + name + "\": bad slot timeline");
            for (const json& k : *a) {
                if (!k.is_object()) return Fail(error, "animation \"" + name + "\": bad attachment key");
                timeline.attachment.push_back({Num(k, "time", 0), Str(k, "name")});
            }
            SortByTime(timeline.attachment);
            lastKey = std::max(lastKey, LastTime(timeline.attachment));
            anim.slots.push_back(std::move(timeline));
        }
    }
    // A given duration wins over the keys, even when it is shorter. With a last key at 2, no
    // duration gives 2, a duration of 1 gives 1, and -1 is raised to 0.
    anim.duration = std::max(Num(j, "duration", lastKey), 0.f);
    return true;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromJson(std::string_view text, const PictureLoader& loader,
                                                     std::string* error) {
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail(error, "not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->pixelsPerUnit = Num(doc, "pixelsPerUnit", 100.f);
    // Drawing divides by this value, so zero must not get through.
    if (data->pixelsPerUnit <= 0) {
        Fail(error, "pixelsPerUnit must be positive");
        return nullptr;
    }

    auto bonesIt = doc.find("bones");
    if (bonesIt == doc.end() || !bonesIt->is_array() || bonesIt->empty()) {
        Fail(error, "no bones");
        return nullptr;
    }
    for (const json& b : *bonesIt) {
        if (!b.is_object()) {
            Fail(error, "a bone is not an object");
            return nullptr;
        }
        Bone bone;
        bone.name = Str(b, "name");
        // The search covers the bones read so far. Names must be unique because FindBone returns
        // the first match and would never reach a second.
        if (bone.name.empty() || data->FindBone(bone.name) >= 0) {
            Fail(error, "bone without a name or with a repeated name \"" + bone.name + "\"");
            return nullptr;
        }
        const std::string parent = Str(b, "parent");
        if (!parent.empty()) {
            // The current bone is not in the list yet, so naming itself fails like any later bone
            // does, and the tree cannot contain a cycle. Without a parent the index stays -1, and
            // several such roots are accepted.
            bone.parent = data->FindBone(parent);
            // Parents first makes one forward pass enough to place every bone.
            if (bone.parent < 0) {
                Fail(error, "bone \"" + bone.name + "\": parent \"" + parent + "\" must come before it");
                return nullptr;
            }
        }
        bone.x = Num(b, "x", 0);
        bone.y = Num(b, "y", 0);
        bone.rotation = Num(b, "rotation", 0);
        bone.scaleX = Num(b, "scaleX", 1);
        bone.scaleY = Num(b, "scaleY", 1);
        data->bones.push_back(std::move(bone));
    }

    if (auto slotsIt = doc.find("slots"); slotsIt != doc.end()) {
        if (!slotsIt->is_array()) {
            Fail(error, "slots must be a list");
            return nullptr;
        }
        for (const json& s : *slotsIt) {
            if (!s.is_object()) {
                Fail(error, "a slot is not an object");
                return nullptr;
            }
            Slot slot;
            slot.name = Str(s, "name");
            const std::string boneName = Str(s, "bone");
            // A missing bone name arrives as "", which matches nothing because unnamed bones were
            // refused above, so it ends in the same error as an unknown one.
            slot.bone = data->FindBone(boneName);
            if (slot.name.empty() || slot.bone < 0 || data->FindSlot(slot.name) >= 0) {
                Fail(error,
                     "slot \"" + slot.name + "\": missing or repeated name, or unknown bone \"" + boneName + "\"");
                return nullptr;
            }
            slot.attachment = Str(s, "attachment");
            slot.x = Num(s, "x", 0);
            slot.y = Num(s, "y", 0);
            slot.rotation = Num(s, "rotation", 0);
            slot.scaleX = Num(s, "scaleX", 1);
            slot.scaleY = Num(s, "scaleY", 1);
            data->slots.push_back(std::move(slot));
        }
    }

    if (auto animsIt = doc.find("animations"); animsIt != doc.end()) {
        if (!animsIt->is_object()) {
            Fail(error, "animations must be an object");
            return nullptr;
        }
        for (auto& [name, a] : animsIt->items()) {
            if (!a.is_object()) {
                Fail(error, "animation \"" + name + "\" is not an object");
                return nullptr;
            }
            Animation anim;
            if (!ParseAnimation(*data, name, a, anim, error)) return nullptr;
            data->animations.push_back(std::move(anim));
        }
    }

    // Every picture name used anywhere is resolved once, now.
    auto resolve = [&](const std::string& name) {
        if (name.empty() || std::any_of(data->pictures_.begin(), data->pictures_.end(),
                                        [&](const NamedPicture& p) { return p.name == name; }))
            return;
        SpritePtr sprite = loader ? loader(name) : nullptr;
        if (!sprite) LogWarning("skeleton picture not found: " + name);
        // A failed lookup is stored too, as a null sprite, so a missing picture used by many keys
        // is loaded and logged only once.
        data->pictures_.push_back({name, std::move(sprite)});
    };
    for (const Slot& s : data->slots) resolve(s.attachment);
    for (const Animation& a : data->animations)
        for (const SlotTimeline& t : a.slots)
            for (const AttachmentKey& k : t.attachment) resolve(k.name);
    return data;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations vector and holds only until that vector is changed.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

SpritePtr SkeletonData::Picture(std::string_view name) const {
    for (const NamedPicture& p : pictures_)
        if (p.name == name) return p.sprite;
    return nullptr;
}

// With keys of angle 0 at time 0 and 6 at time 1, time 0.25 gives 1.5. Angles are not wrapped to
// the shorter way round: from 350 to 10 the bone turns back through 180.
float SkeletonData::SampleRotate(const std::vector<RotateKey>& keys, float time) {
    if (keys.empty()) return 0;
    const int i = KeyBefore(keys, time);
    if (i < 0) return keys.front().angle;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().angle;
    const RotateKey& a = keys[i];
    const RotateKey& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0 ? Lerp(a.angle, b.angle, (time - a.time) / span) : b.angle;
}

// An empty channel yields `fallback`, so the caller passes the value that leaves the bone alone.
Vector2 SkeletonData::SampleVector(const std::vector<VectorKey>& keys, float time, Vector2 fallback) {
    if (keys.empty()) return fallback;
    const int i = KeyBefore(keys, time);
    if (i < 0) return {keys.front().x, keys.front().y};
    if (i + 1 >= static_cast<int>(keys.size())) return {keys.back().x, keys.back().y};
    const VectorKey& a = keys[i];
    const VectorKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float t = span > 0 ? (time - a.time) / span : 1.f;
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}

// Each bone is first reset to its setup values, so nothing carries over from the previous contents
// of `out`, and bones without a timeline keep their setup pose. A bone at y = 200 with a translate
// key of y = 4 ends up at 204.
void SkeletonData::ComputePose(const Animation* animation, float time, std::vector<BonePose>& out) const {
    out.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        out[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    if (!animation) return;
    for (const BoneTimeline& tl : animation->bones) {
        BonePose& p = out[static_cast<size_t>(tl.bone)];
        p.rotation += SampleRotate(tl.rotate, time);
        const Vector2 t = SampleVector(tl.translate, time, {0, 0});
        p.x += t.x;
        p.y += t.y;
        const Vector2 s = SampleVector(tl.scale, time, {1, 1});
        p.scaleX *= s.x;
        p.scaleY *= s.y;
    }
}

void SkeletonData::ComputeBoneMatrices(const std::vector<BonePose>& pose, std::vector<Matrix2D>& out) const {
    out.resize(bones.size());
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        const BonePose& p = pose[i];
        const Matrix2D local = Matrix2D::TRS({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
        const int parent = bones[i].parent;
        // The parent's matrix is already final here because parents have lower indices; reordering
        // the bones would read stale or unset matrices.
        out[i] = parent >= 0 ? out[static_cast<size_t>(parent)] * local : local;
    }
}

// `slot` must be a valid index. The result refers to a string inside this object, so it must not
// outlive the data. A slot with no keys in this animation shows its setup attachment.
const std::string& SkeletonData::SlotAttachment(const Animation* animation, int slot, float time) const {
    const Slot& s = slots[static_cast<size_t>(slot)];
    if (!animation) return s.attachment;
    for (const SlotTimeline& tl : animation->slots) {
        if (tl.slot != slot || tl.attachment.empty()) continue;
        const int i = KeyBefore(tl.attachment, time);
        // Before the first key the index is -1 and is raised to 0, so the first picture shows
        // early. With keys at 0 and 0.5, time 0.7 picks the second, with no blending between them.
        return tl.attachment[static_cast<size_t>(std::max(i, 0))].name;
    }
    return s.attachment;
}

}  // namespace Platform
