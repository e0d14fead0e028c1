/*
 * Checks how local placements combine into world ones, and how that is undone. The first test
 * builds parent chains and maps a point out with LocalToWorld and back with WorldToLocal; the
 * second covers depth and SetWorldPosition under a turned and scaled parent; the last reads
 * rotation and scale back from a Matrix2D and inverts it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/Matrix2D.h"
#include "platform/world/WorldTransform.h"

using namespace Platform;

namespace {

struct Placement {
    Vector3 position;
    float rotation;
    Vector3 scale;
};

// localPoint is given in the space of the last object in the chain, and expectedWorld is the same
// point after passing through it and its parents.
struct ChainCase {
    const char* what;
    std::vector<Placement> chain;  // root first
    Vector2 localPoint;
    Vector2 expectedWorld;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

TEST(WorldTransform, ComposesPositionRotationAndScaleUpTheParents) {
    // An object scales first, then rotates, then moves, and the innermost goes first. In "three
    // levels", (2, 0) halves to (1, 0) and moves to (1, 1); the middle turns it to (1, -1) and
    // moves it to (2, -1); the root doubles it to (4, -2), turns it to (2, 4) and moves it to (3,
    // 4).
    const std::vector<ChainCase> cases = {
        {"identity", {{{0, 0, 0}, 0, {1, 1, 1}}}, {1, 2}, {1, 2}},
        {"translation adds", {{{3, 4, 0}, 0, {1, 1, 1}}, {{1, -1, 0}, 0, {1, 1, 1}}}, {0, 0}, {4, 3}},
        {"rotation is counter-clockwise", {{{0, 0, 0}, 90, {1, 1, 1}}}, {1, 0}, {0, 1}},
        {"parent scale stretches child offset", {{{0, 0, 0}, 0, {2, 3, 1}}, {{1, 1, 0}, 0, {1, 1, 1}}}, {0, 0}, {2, 3}},
        {"parent rotation turns child offset",
         {{{10, 0, 0}, 90, {1, 1, 1}}, {{2, 0, 0}, 0, {1, 1, 1}}},
         {0, 0},
         {10, 2}},
        {"scale before rotation in the same object", {{{0, 0, 0}, 90, {2, 1, 1}}}, {1, 0}, {0, 2}},
        {"mirror by negative scale", {{{5, 0, 0}, 0, {-1, 1, 1}}, {{1, 0, 0}, 0, {1, 1, 1}}}, {1, 0}, {3, 0}},
        {"three levels",
         {{{1, 0, 0}, 90, {2, 2, 1}}, {{1, 0, 0}, -90, {1, 1, 1}}, {{0, 1, 0}, 0, {0.5f, 0.5f, 1}}},
         {2, 0},
         {3, 4}},
    };
    for (const ChainCase& c : cases) {
        Scene scene;
        GameObject* obj = nullptr;
        for (const Placement& p : c.chain) {
            obj = obj ? obj->AddChild("n") : scene.CreateRoot("root");
            obj->transform.localPosition = p.position;
            obj->transform.localRotation = p.rotation;
            obj->transform.localScale = p.scale;
        }
        const Matrix2D m = WorldTransform::LocalToWorld(*obj);
        ExpectNear(m.TransformPoint(c.localPoint), c.expectedWorld, c.what);
        // The way back works for the whole table because none of its scales is 0 in x or y.
        ExpectNear(WorldTransform::WorldToLocal(*obj).TransformPoint(c.expectedWorld), c.localPoint, c.what);
    }
}

TEST(WorldTransform, DepthAddsUpAndSetWorldPositionUndoesParents) {
    Scene scene;
    auto* root = scene.CreateRoot("Stage");
    root->transform.localPosition = {2, 1, 5};
    root->transform.localRotation = 90;
    root->transform.localScale = {2, 2, 1};
    auto* child = root->AddChild("Slot");
    child->transform.localPosition = {0, 0, -0.5f};

    // Depth is a plain sum, 5 - 0.5 = 4.5; the parent's turn and its x and y scale of 2 leave it
    // alone. The same rule gives the local z of 1 - 5 = -4 further down.
    EXPECT_FLOAT_EQ(WorldTransform::WorldZ(*child), 4.5f);
    WorldTransform::SetWorldPosition(*child, {0, 3, 1});
    const Vector3 w = WorldTransform::WorldPosition(*child);
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.y, 3, 1e-4f);
    EXPECT_NEAR(w.z, 1, 1e-4f);
    // (0,3) - (2,1) = (-2,2) in world; un-rotating by 90 and un-scaling by 2 gives (1,1).
    EXPECT_NEAR(child->transform.localPosition.x, 1, 1e-4f);
    EXPECT_NEAR(child->transform.localPosition.y, 1, 1e-4f);
    EXPECT_NEAR(child->transform.localPosition.z, -4, 1e-4f);
}

TEST(Matrix2D, InverseRotationAndScaleReadBack) {
    const Matrix2D m = Matrix2D::TRS({3, -2}, 30, {2, 0.5f});
    EXPECT_TRUE((m * m.Inverse()).ApproxEquals(Matrix2D::Identity()));
    EXPECT_NEAR(m.RotationDegrees(), 30, 1e-3f);
    EXPECT_NEAR(m.LossyScale().x, 2, 1e-4f);
    EXPECT_NEAR(m.LossyScale().y, 0.5f, 1e-4f);
    // A mirror in x equals a mirror in y plus half a turn, so the matrix alone leaves the choice
    // open; this fixes the minus sign on x.
    EXPECT_LT(Matrix2D::Scale({-1, 1}).LossyScale().x, 0);
    // A collapsed transform cannot be inverted; it must not poison callers with NaNs.
    EXPECT_TRUE(Matrix2D::Scale({0, 1}).Inverse().ApproxEquals(Matrix2D::Identity()));
}
