#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/world/SkeletonData.h"
#include "platform/world/WorldRenderer.h"

namespace Platform {

// An animated character in the world: plays one named animation of its SkeletonData and
// draws the slot pictures through the posed bones, in slot order. Skeleton pixels are turned
// into world units by the data's pixelsPerUnit, then placed by the object's transform.
class SkeletonAnimation : public ComponentT<SkeletonAnimation, WorldRenderer> {
public:
    SkeletonDataPtr skeletonData;
    // Tint of every picture; its alpha fades the whole character.
    Color skeletonColor = Color::White();
    // Speed of the animation clock (0 freezes the pose).
    float timeScale = 1.f;

    // Starts `name` from its beginning. An unknown name (or no data) changes nothing and
    // answers false, so the character keeps playing what it played.
    bool SetAnimation(std::string_view name, bool loop);
    const std::string& AnimationName() const { return animationName_; }
    bool HasAnimation(std::string_view name) const;
    bool loop() const { return loop_; }
    // Seconds played of the current animation, before looping wraps it.
    float trackTime() const { return trackTime_; }
    // The time the pose is sampled at: wrapped into the animation when looping, else held at its end.
    float AnimationTime() const;
    // A non-looping animation has reached its end.
    bool IsComplete() const;

    // Bone placement in the object's local space (world units) at the current time.
    bool BoneToLocal(std::string_view bone, Matrix2D& out) const;

    void Update(float deltaTime) override;
    void AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const override;

private:
    const SkeletonData::Animation* CurrentAnimation() const;
    // Fills the scratch pose for the current time and returns the bone matrices (skeleton space).
    const std::vector<Matrix2D>& Pose() const;

    std::string animationName_;
    bool loop_ = true;
    float trackTime_ = 0;
    mutable std::vector<SkeletonData::BonePose> poseScratch_;
    mutable std::vector<Matrix2D> boneScratch_;
};

}  // namespace Platform
