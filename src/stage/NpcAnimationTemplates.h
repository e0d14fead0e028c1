#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/world/SkeletonData.h"

namespace Quillora::GamePlay {

// Animated-character templates packed with the application: "NpcAnimations/<name>_anim"
// is a skeleton document (see platform/world/SkeletonData.h) plus the template's own place
// on the stage, {"placement": {"y": -4.6, "z": 0}}. Part pictures are named by their path
// under NpcAnimations/ ("mira/head"). A template is parsed once and shared by every
// character made from it.
class NpcAnimationTemplates {
public:
    struct Template {
        Platform::SkeletonDataPtr data;
        Platform::Vector3 position;
    };

    // None when the resource is missing or malformed (the reason goes to the log).
    static std::shared_ptr<const Template> Load(const std::string& resourcePath);
    static void Clear();
};

}  // namespace Quillora::GamePlay
