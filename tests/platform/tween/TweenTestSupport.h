#pragma once

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/time/VirtualClock.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace TweenTesting {

// A float property on an object, and a virtual clock that drives the tween manager.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { Platform::TweenManager::Instance().Reset(); }
    void TearDown() override { Platform::TweenManager::Instance().Reset(); }

    // Runs the frame at game time `t` (seconds since the test began).
    void At(double t) {
        const double dt = t - clock.Now();
        clock.Set(t);
        Platform::TweenManager::Instance().Tick(dt);
    }

    Platform::TweenHandle FloatTo(float end, float duration, Platform::Object* who = nullptr) {
        Platform::Object* t = who ? who : &target;
        return Platform::Tweens::Float(
                   t, [this] { return value; },
                   [this](float v) {
                       value = v;
                       ++sets;
                   },
                   end, duration)
            .SetEase(Platform::Ease::Linear);
    }

    Platform::VirtualClock clock;
    Platform::Object target;
    float value = 0;
    int sets = 0;
};

}  // namespace TweenTesting
