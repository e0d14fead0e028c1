#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SkeletonData.h"

using namespace Platform;

namespace {

// An arm of three bones 100 px apart, a picture on the hand, and animations that turn the
// shoulder, move the hand and swap its picture.
constexpr const char* kArm = R"({
  "pixelsPerUnit": 100,
  "bones": [
    {"name": "root"},
    {"name": "shoulder", "parent": "root", "x": 0, "y": 100},
    {"name": "elbow", "parent": "shoulder", "x": 100, "rotation": 90},
    {"name": "hand", "parent": "elbow", "x": 100, "scaleX": 2, "scaleY": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "fist"}
  ],
  "animations": {
    "stay": {
      "bones": {
        "shoulder": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 0}]},
        "hand": {"translate": [{"time": 0.5, "x": 0, "y": 0}, {"time": 1.5, "x": 10, "y": -20}],
                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 0.5, "y": 1}]}
      }
    },
    "love_speak": {
      "duration": 0.4,
      "slots": {"hand": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.2, "name": ""}]}}
    }
  }
})";

struct Fixture {
    std::map<std::string, SpritePtr> pictures;
    // Names in the order they were requested, so a test can check both which pictures were looked
    // up and how often.
    std::vector<std::string> asked;
    SkeletonDataPtr data;

    Fixture() {
        for (const char* name : {"body", "fist", "open"})
            pictures[name] = Sprite::Create(Texture::Create(20, 40), 100, {0.5f, 0});
        std::string error;
        data = SkeletonData::FromJson(
            kArm,
            [this](const std::string& n) -> SpritePtr {
                // Noted before the lookup, so a name without a picture is recorded as well.
                asked.push_back(n);
                auto it = pictures.find(n);
                return it == pictures.end() ? nullptr : it->second;
            },
            &error);
        // A fatal assertion cannot be used in a constructor, so a failed load only marks the test
        // as failed. Tests that go on to use the data directly have to check it themselves.
        EXPECT_TRUE(data) << error;
    }
};

Vector2 BoneOrigin(const SkeletonAnimation& anim, const char* bone) {
    Matrix2D m;
    // Not fatal, because this function returns a value; the bone name in the message tells which
    // lookup failed.
    EXPECT_TRUE(anim.BoneToLocal(bone, m)) << bone;
    return m.Translation();
}

}  // namespace

TEST(SkeletonData, BoneChainComposesParentsInSetupPose) {
    Fixture f;
    ASSERT_TRUE(f.data);
    std::vector<SkeletonData::BonePose> pose;
    std::vector<Matrix2D> bones;
    f.data->ComputePose(nullptr, 0, pose);
    // Needs the pose computed just before it. Matrices follow the order of the bones in the
    // document: root, shoulder, elbow, hand.
    f.data->ComputeBoneMatrices(pose, bones);
    // shoulder at (0,100); elbow 100 to its right, turned up; the hand 100 above the elbow.
    EXPECT_TRUE(bones[1].ApproxEquals(Matrix2D::Translate({0, 100})));
    EXPECT_TRUE(bones[2].ApproxEquals(Matrix2D::TRS({100, 100}, 90, {1, 1})));
    // The hand has no rotation of its own; the 90 degrees come from the elbow, and so does the
    // direction of its 100 px offset.
    EXPECT_TRUE(bones[3].ApproxEquals(Matrix2D::TRS({100, 200}, 90, {2, 2})));
    // Every picture name is resolved exactly once at load.
    EXPECT_EQ(f.asked, (std::vector<std::string>{"body", "fist", "open"}));
    // This animation states no duration, so the time of its last key is used. The other one states
    // 0.4, which outlasts its last key at 0.2.
    EXPECT_EQ(f.data->FindAnimation("stay")->duration, 2.f);
    EXPECT_EQ(f.data->FindAnimation("love_speak")->duration, 0.4f);
}

TEST(SkeletonData, KeyframesInterpolateLinearlyAndHoldOutsideTheirRange) {
    const std::vector<SkeletonData::RotateKey> rotate = {{0, 0}, {1, 90}, {2, 0}};
    const std::vector<SkeletonData::VectorKey> move = {{0.5f, 0, 0}, {1.5f, 10, -20}};
    struct Case {
        float time, angle;
        Vector2 offset;
    };
    // At 0.25 s the angle is a quarter of the way to 90, or 22.5, while the offset still waits at
    // its first key. At 1 s the offset is halfway between its keys at 0.5 and 1.5, which gives (5,
    // -10).
    for (const Case& c : std::vector<Case>{{0, 0, {0, 0}},
                                           {0.25f, 22.5f, {0, 0}},
                                           {0.5f, 45, {0, 0}},
                                           {1, 90, {5, -10}},
                                           {1.5f, 45, {10, -20}},
                                           {2, 0, {10, -20}},
                                           {3, 0, {10, -20}}}) {
        EXPECT_NEAR(SkeletonData::SampleRotate(rotate, c.time), c.angle, 1e-4f) << c.time;
        const Vector2 v = SkeletonData::SampleVector(move, c.time, {});
        EXPECT_NEAR(v.x, c.offset.x, 1e-4f) << c.time;
        EXPECT_NEAR(v.y, c.offset.y, 1e-4f) << c.time;
    }
    // Without keys the value passed as the last argument comes back unchanged.
    EXPECT_EQ(SkeletonData::SampleVector({}, 1, {1, 1}), (Vector2{1, 1}));
}

TEST(SkeletonAnimation, PlaysLoopsAndWrapsTheAnimationClock) {
    Fixture f;
    Scene scene;
    auto* obj = scene.CreateRoot("Npc");
    auto* anim = obj->AddComponent<SkeletonAnimation>();
    anim->skeletonData = f.data;
    ASSERT_TRUE(anim->SetAnimation("stay", true));
    EXPECT_EQ(anim->AnimationName(), "stay");

    scene.UpdateAll(1.f);  // shoulder turned 90: the elbow is 1 unit above the shoulder
    Vector2 elbow = BoneOrigin(*anim, "elbow");
    EXPECT_NEAR(elbow.x, 0, 1e-4f);
    // The shoulder sits 1 unit up and the upper arm, 1 unit long, now points straight up, so the
    // elbow is at height 2.
    EXPECT_NEAR(elbow.y, 2, 1e-4f);

    scene.UpdateAll(1.5f);  // 2.5 s wraps to 0.5 s: 45 degrees
    EXPECT_NEAR(anim->AnimationTime(), 0.5f, 1e-4f);
    elbow = BoneOrigin(*anim, "elbow");
    // At 45 degrees the arm reaches 0.70711 both right and up, measured from the shoulder at (0,
    // 1).
    EXPECT_NEAR(elbow.x, 0.70711f, 1e-4f);
    EXPECT_NEAR(elbow.y, 1.70711f, 1e-4f);

    anim->timeScale = 2;
    // The time scale doubles the step to 0.5 s, which takes the clock from 0.5 to 1.
    scene.UpdateAll(0.25f);
    EXPECT_NEAR(anim->AnimationTime(), 1.f, 1e-4f);

    // Without looping the last pose holds.
    ASSERT_TRUE(anim->SetAnimation("stay", false));
    anim->timeScale = 1;
    // Far past the 2 s duration. Wrapping would land on 1 s with the arm upright; holding keeps
    // the clock at 2 s, where the shoulder is back at 0 degrees and the elbow at (1, 1).
    scene.UpdateAll(5.f);
    EXPECT_TRUE(anim->IsComplete());
    EXPECT_NEAR(anim->AnimationTime(), 2.f, 1e-4f);
    elbow = BoneOrigin(*anim, "elbow");
    EXPECT_NEAR(elbow.x, 1, 1e-4f);
    EXPECT_NEAR(elbow.y, 1, 1e-4f);
}

TEST(SkeletonAnimation, UnknownAnimationIsRefusedAndThePreviousOneKeepsPlaying) {
    Fixture f;
    Scene scene;
    auto* anim = scene.CreateRoot("Npc")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(anim->SetAnimation("stay", true));  // no data yet
    anim->skeletonData = f.data;
    ASSERT_TRUE(anim->SetAnimation("stay", true));
    scene.UpdateAll(0.5f);
    EXPECT_FALSE(anim->HasAnimation("angry_speak"));
    EXPECT_FALSE(anim->SetAnimation("angry_speak", true));
    EXPECT_EQ(anim->AnimationName(), "stay");
    // The refused call must leave the clock alone as well as the name, so the running animation
    // does not jump.
    EXPECT_NEAR(anim->AnimationTime(), 0.5f, 1e-5f);
}

TEST(SkeletonAnimation, DrawsSlotsInOrderThroughBonesWithColourAndSwaps) {
    Fixture f;
    Scene scene;
    auto* obj = scene.CreateRoot("Npc");
    obj->transform.localPosition = {1, 0, 0};
    auto* anim = obj->AddComponent<SkeletonAnimation>();
    anim->skeletonData = f.data;
    anim->skeletonColor = Color(1, 1, 1, 0.5f);
    const WorldView view{{10, 0, 0, -10, 50, 50}, {100, 100}};  // 10 px per unit, origin at the centre

    std::vector<DrawCmd> cmds;
    anim->AppendDrawCmds(view, cmds);  // setup pose
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].texture, f.pictures["body"]->texture);
    EXPECT_EQ(cmds[1].texture, f.pictures["fist"]->texture);
    EXPECT_EQ(cmds[0].color.a, 0.5f);
    // Body: 20x40 px with its pivot at the feet, on the object origin (1, 0): 0.2 x 0.4 units.
    EXPECT_NEAR(cmds[0].quad[3].x, 59, 1e-3f);
    EXPECT_NEAR(cmds[0].quad[3].y, 50, 1e-3f);
    EXPECT_NEAR(cmds[0].quad[0].y, 50 - 4, 1e-3f);
    // Hand: bone at (1, 2) units from the object, turned 90 degrees and scaled 2, so the
    // picture's feet lie 0.2 below the bone and its 0.8 height points left.
    EXPECT_NEAR(cmds[1].quad[3].x, 70, 1e-3f);
    EXPECT_NEAR(cmds[1].quad[3].y, 32, 1e-3f);
    EXPECT_NEAR(cmds[1].quad[0].x, 62, 1e-3f);

    ASSERT_TRUE(anim->SetAnimation("love_speak", true));
    // Drawing appends to the list, so it has to be emptied before each new count.
    cmds.clear();
    // No update has run since the animation was set, so the key at time 0 must already apply to
    // this drawing.
    anim->AppendDrawCmds(view, cmds);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].texture, f.pictures["open"]->texture);
    // Past the key at 0.2 s but still inside the 0.4 s cycle, so the animation has not wrapped
    // back to the open hand.
    scene.UpdateAll(0.3f);  // the mouth key hides the hand picture
    cmds.clear();
    anim->AppendDrawCmds(view, cmds);
    EXPECT_EQ(cmds.size(), 1u);

    anim->skeletonColor.a = 0;
    cmds.clear();
    anim->AppendDrawCmds(view, cmds);
    // A fully transparent skeleton adds no commands at all, not even invisible quads.
    EXPECT_TRUE(cmds.empty());
}

TEST(SkeletonData, RejectsBrokenDocumentsWithAReason) {
    // Apart from the text that is not JSON, these parse but break a rule: there must be at least
    // one bone, a parent must be listed before its child, slots and bone timelines must name
    // existing bones, and a timeline must be a list of keys.
    const std::vector<std::string> bad = {
        "not json",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"nope": {}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": 5}}}}})",
    };
    for (const std::string& doc : bad) {
        std::string error;
        EXPECT_EQ(SkeletonData::FromJson(doc, nullptr, &error), nullptr) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
    // Wrong member types fall back to defaults instead of failing the whole character.
    auto ok = SkeletonData::FromJson(R"({"bones": [{"name": "a", "x": "left"}]})", nullptr);
    ASSERT_TRUE(ok);
    // The text given for x is ignored and the default of 0 is kept, while the bone itself still
    // loads.
    EXPECT_EQ(ok->bones[0].x, 0);
}
