// A runtime with an installed tween system and one target object, shared by the tween tests.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

namespace eng::test {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { tweens.Install(rt); }

    /// Runs `frames` frames of `seconds` each.
    void Run(int frames, float seconds) {
        for (int i = 0; i < frames; ++i)
            rt.Frame(seconds);
    }

    Runtime rt{7};
    TweenSystem tweens;
    Object& obj = rt.scene().Create("Target");
};

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

} // namespace eng::test
