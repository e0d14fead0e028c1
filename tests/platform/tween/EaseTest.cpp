/*
 * Checks the easing functions in three ways: against a table of known values, against the rules
 * that hold for every curve at and beyond its ends, and through the lookup that turns a name into
 * a curve. Evaluate takes progress from 0 to 1 and returns the eased fraction, which may leave
 * that range in between for the curves that overshoot.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

// One sample of a curve. For example, OutQuad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375, and
// InOutQuart at 0.25 gives 8 * 0.25^4 = 0.03125.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from each curve's closed form.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},        {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.5f, 0.5f},       {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},      {Ease::OutCubic, 0.25f, 0.578125f}, {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InOutQuart, 0.5f, 0.5f},     {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutSine, 0.5f, 0.5f},       {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
    {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
};

TEST(Ease, ValuesAtKeyPoints) {
    for (const auto& c : kCases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    // Walks the enum by number up to InOutBounce, so a curve declared after that one would not be
    // covered here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        // The ends are compared exactly, since any remainder would leave a finished animation
        // slightly off its end value.
        EXPECT_EQ(Evaluate(e, 0), 0.f) << i;
        EXPECT_EQ(Evaluate(e, 1), 1.f) << i;
        EXPECT_EQ(Evaluate(e, -2), 0.f) << i;
        EXPECT_EQ(Evaluate(e, 3), 1.f) << i;
        // Continuous near both ends (a wrong sign or branch shows up here; the circular
        // curves are steep there, hence the margin).
        EXPECT_NEAR(Evaluate(e, 0.001f), 0.f, 0.05f) << i;
        // The margin is tight for the circular curves: OutCirc at 0.001 is already sqrt(1 - 0.999
        // * 0.999), about 0.045.
        EXPECT_NEAR(Evaluate(e, 0.999f), 1.f, 0.05f) << i;
    }
}

TEST(Ease, NamesFromContent) {
    // Case, hyphens and underscores do not matter. The fallback differs from the expected curve in
    // the first three checks, so a failed lookup cannot pass unnoticed; unknown and null names
    // return the fallback.
    EXPECT_EQ(EaseFromName("in-out-quart", Ease::Linear), Ease::InOutQuart);
    EXPECT_EQ(EaseFromName("OutCubic", Ease::Linear), Ease::OutCubic);
    EXPECT_EQ(EaseFromName("in_quad", Ease::Linear), Ease::InQuad);
    EXPECT_EQ(EaseFromName("wobbly", Ease::OutQuad), Ease::OutQuad);
    EXPECT_EQ(EaseFromName(nullptr, Ease::Linear), Ease::Linear);
}

}  // namespace
