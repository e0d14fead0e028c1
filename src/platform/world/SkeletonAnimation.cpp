/*
 * Keeps a clock for one named animation and, for each draw, turns it into bone matrices and then
 * textured quads. Update moves the clock, AnimationTime maps it into the animation, and Pose
 * samples the skeleton data at that time into scratch buffers shared by drawing and bone queries.
 * The animation is looked up by name at each use, so no pointer into the data is kept between
 * calls.
 */
#include "platform/world/SkeletonAnimation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/WorldTransform.h"

namespace Platform {

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loop) {
    if (!HasAnimation(name)) return false;
    animationName_ = std::string(name);
    loop_ = loop;
    trackTime_ = 0;
    return true;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const {
    return skeletonData && skeletonData->FindAnimation(name) != nullptr;
}

const SkeletonData::Animation* SkeletonAnimation::CurrentAnimation() const {
    if (!skeletonData || animationName_.empty()) return nullptr;
    return skeletonData->FindAnimation(animationName_);
}

float SkeletonAnimation::AnimationTime() const {
    const SkeletonData::Animation* anim = CurrentAnimation();
    if (!anim || anim->duration <= 0) return 0;
    if (loop_) return std::fmod(trackTime_, anim->duration);
    // The clock itself runs on past the end: at 2.5 s of a 2 s animation the pose is sampled at 2,
    // while IsComplete compares the raw clock.
    return std::min(trackTime_, anim->duration);
}

bool SkeletonAnimation::IsComplete() const {
    const SkeletonData::Animation* anim = CurrentAnimation();
    return anim && !loop_ && trackTime_ >= anim->duration;
}

void SkeletonAnimation::Update(float deltaTime) {
    if (deltaTime <= 0 || timeScale == 0) return;
    trackTime_ += deltaTime * timeScale;
    // Keep the clock small on endless loops so float precision never makes the motion stutter.
    if (const SkeletonData::Animation* anim = CurrentAnimation(); anim && loop_ && anim->duration > 0)
        trackTime_ = std::fmod(trackTime_, anim->duration);
    // A negative timeScale can bring the clock below zero, and fmod keeps the sign, so the clock
    // stops at the first frame instead of wrapping to the end.
    if (trackTime_ < 0) trackTime_ = 0;
}

// Callers must check skeletonData first, as it is dereferenced here. The returned reference is to
// a scratch buffer that the next Pose call overwrites.
const std::vector<Matrix2D>& SkeletonAnimation::Pose() const {
    skeletonData->ComputePose(CurrentAnimation(), AnimationTime(), poseScratch_);
    skeletonData->ComputeBoneMatrices(poseScratch_, boneScratch_);
    return boneScratch_;
}

bool SkeletonAnimation::BoneToLocal(std::string_view bone, Matrix2D& out) const {
    if (!skeletonData) return false;
    const int index = skeletonData->FindBone(bone);
    if (index < 0) return false;
    const float unit = 1.f / skeletonData->pixelsPerUnit;
    // The scale stands on the left so that it also shrinks the bone's translation: at 100 pixels
    // per unit, a bone 200 pixels up lands at y = 2.
    out = Matrix2D::Scale({unit, unit}) * Pose()[static_cast<size_t>(index)];
    return true;
}

void SkeletonAnimation::AppendDrawCmds(const WorldView& view, std::vector<DrawCmd>& out) const {
    if (!skeletonData || !gameObject() || skeletonColor.a <= 0) return;
    const SkeletonData& data = *skeletonData;
    const std::vector<Matrix2D>& bones = Pose();
    const SkeletonData::Animation* anim = CurrentAnimation();
    const float time = AnimationTime();
    const float unit = 1.f / data.pixelsPerUnit;
    const Matrix2D skeletonToWorld = WorldTransform::LocalToWorld(*gameObject()) * Matrix2D::Scale({unit, unit});
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const SkeletonData::Slot& slot = data.slots[i];
        const std::string& attachment = data.SlotAttachment(anim, static_cast<int>(i), time);
        if (attachment.empty()) continue;
        const SpritePtr picture = data.Picture(attachment);
        if (!picture || !picture->texture) continue;
        // Pictures keep their pixel size in skeleton space, whatever their own pixels-per-unit.
        Sprite pixelSized = *picture;
        pixelSized.pixelsPerUnit = 1.f;
        Vector2 corners[4];
        SpriteRenderer::LocalCorners(pixelSized, false, false, corners);
        // Read right to left: the slot's offset places the picture on its bone, the bone places it
        // in the skeleton, and the skeleton goes into the world.
        const Matrix2D slotToWorld = skeletonToWorld * bones[static_cast<size_t>(slot.bone)] *
                                     Matrix2D::TRS({slot.x, slot.y}, slot.rotation, {slot.scaleX, slot.scaleY});
        AppendQuad(view, slotToWorld, picture->texture, SpriteRenderer::UvRect(*picture), corners, skeletonColor, out);
    }
}

}  // namespace Platform
