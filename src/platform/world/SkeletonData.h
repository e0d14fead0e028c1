#pragma once

// Skeletal character data: a tree of bones, picture slots hung on the bones, and named
// animations that move the bones over time. Loaded from a small JSON document:
//
// {
//   "pixelsPerUnit": 100,              // skeleton space is in pixels; this many make one world unit
//   "bones": [                         // parents before their children
//     {"name": "root"},
//     {"name": "body", "parent": "root", "x": 0, "y": 120, "rotation": 0, "scaleX": 1, "scaleY": 1},
//     {"name": "head", "parent": "body", "y": 200}
//   ],
//   "slots": [                         // draw order: the first slot is drawn first (behind the rest)
//     {"name": "body", "bone": "body", "attachment": "girl_body"},
//     {"name": "head", "bone": "head", "attachment": "girl_head", "x": 0, "y": 10, "rotation": 0}
//   ],
//   "animations": {
//     "stay": {
//       "duration": 2.0,               // optional: the time of the last key by default
//       "bones": {
//         "head": {
//           "rotate":    [{"time": 0, "angle": 0}, {"time": 1, "angle": 6}, {"time": 2, "angle": 0}],
//           "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}],
//           "scale":     [{"time": 0, "x": 1, "y": 1}]
//         }
//       },
//       "slots": {                     // picture swaps, held until the next key; null hides the slot
//         "head": {"attachment": [{"time": 0, "name": "girl_head"}, {"time": 0.5, "name": "girl_head_blink"}]}
//       }
//     }
//   }
// }
//
// Members left out take their defaults (0, scale 1, no parent). Angles are degrees,
// counter-clockwise, y up. Keys are interpolated linearly; before the first key a timeline holds
// the first value, after the last key the last one. Animated values are relative to the setup
// pose: rotate and translate add to the bone's own rotation and position, scale multiplies.
// Attachment names are resolved to pictures once, at load, through the loader the caller gives;
// a picture is drawn at its pixel size around its pivot, placed by the slot's offsets.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/world/Matrix2D.h"

namespace Platform {

class SkeletonData {
public:
    using PictureLoader = std::function<SpritePtr(const std::string& name)>;

    struct Bone {
        std::string name;
        int parent = -1;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string attachment;  // "" shows nothing
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct RotateKey {
        float time = 0, angle = 0;
    };
    struct VectorKey {
        float time = 0, x = 0, y = 0;
    };
    struct AttachmentKey {
        float time = 0;
        std::string name;  // "" hides the slot
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<RotateKey> rotate;
        std::vector<VectorKey> translate;
        std::vector<VectorKey> scale;
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<AttachmentKey> attachment;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<BoneTimeline> bones;
        std::vector<SlotTimeline> slots;
    };
    // A bone's placement in its parent after an animation is applied.
    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };

    // Parses the document; none (with a reason in `error`) when it is malformed or inconsistent.
    // A picture the loader cannot give is reported in the log and its slot drawn empty.
    static std::shared_ptr<SkeletonData> FromJson(std::string_view json, const PictureLoader& loader,
                                                  std::string* error = nullptr);

    float pixelsPerUnit = 100.f;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Animation> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // The picture loaded for an attachment name, or none.
    SpritePtr Picture(std::string_view name) const;

    // Local bone placements at `time` seconds of `animation` (none: the setup pose).
    void ComputePose(const Animation* animation, float time, std::vector<BonePose>& out) const;
    // Bone-to-skeleton matrices for a pose (skeleton space, pixels, y up).
    void ComputeBoneMatrices(const std::vector<BonePose>& pose, std::vector<Matrix2D>& out) const;
    // The attachment each slot shows at `time` of `animation`.
    const std::string& SlotAttachment(const Animation* animation, int slot, float time) const;

    static float SampleRotate(const std::vector<RotateKey>& keys, float time);
    static Vector2 SampleVector(const std::vector<VectorKey>& keys, float time, Vector2 fallback);

private:
    struct NamedPicture {
        std::string name;
        SpritePtr sprite;
    };
    std::vector<NamedPicture> pictures_;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace Platform
