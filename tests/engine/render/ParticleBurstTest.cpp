/*
 * Checks a particle burst from activation to the death of its last particle. Each test configures
 * the component on an inactive object, then activates the object, which emits the burst; time
 * advances through Runtime::Frame or a direct Simulate call. Deactivating drops the particles, and
 * activating again emits from the object's current position.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using eng::ParticleBurst;
using eng::Vec3;

// GoogleTest builds a new fixture for each test, so every test starts from a fresh runtime
// constructed with 7.
struct ParticleBurstTest : ::testing::Test {
    eng::Runtime rt{7};

    // Builds on an inactive object so the fields are set before the first burst.
    ParticleBurst& Make(eng::Runtime& runtime, int count) {
        auto& o = runtime.scene().Create("fx");
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleBurst>();
        p.count = count;
        return p;
    }
};

TEST_F(ParticleBurstTest, ActivationStartsAFreshBurst) {
    auto& p = Make(rt, 5);
    EXPECT_FALSE(p.isPlaying());
    p.object().SetActive(true);
    ASSERT_EQ(p.particles().size(), 5u);
    rt.Frame(0.1f);
    for (const auto& q : p.particles())
        EXPECT_GT(q.age, 0.0f);
    p.object().SetActive(false);
    EXPECT_FALSE(p.isPlaying());
    p.object().transform().SetPosition({3, 0, 0});
    p.object().SetActive(true);
    ASSERT_EQ(p.particles().size(), 5u);
    for (const auto& q : p.particles()) {
        EXPECT_EQ(q.age, 0.0f);
        EXPECT_EQ(q.position, Vec3(3, 0, 0)); // emitted from where the object is now
    }
}

TEST_F(ParticleBurstTest, EmissionStaysInsideTheConeAndSpeedRange) {
    auto& p = Make(rt, 200);
    p.coneAngle = 30.0f;
    p.speed = 4.0f;
    // The spread is a fraction of the speed: 4 x (1 - 0.25) = 3 and 4 x (1 + 0.25) = 5.
    p.speedSpread = 0.25f;
    p.object().transform().SetRotation(eng::QuatFromEuler({0, 90, 0})); // facing +x
    p.object().SetActive(true);
    ASSERT_EQ(p.particles().size(), 200u);
    // A larger cosine means a smaller angle, so staying within 30 degrees of the axis means a
    // product of at least about 0.866.
    const float cosCone = std::cos(30.0f * eng::kDegToRad);
    for (const auto& q : p.particles()) {
        const float s = glm::length(q.velocity);
        EXPECT_GE(s, 3.0f - 1e-4f);
        EXPECT_LE(s, 5.0f + 1e-4f);
        EXPECT_GE(glm::dot(q.velocity / s, Vec3(1, 0, 0)), cosCone - 1e-4f);
    }
}

TEST_F(ParticleBurstTest, TheSameSeedGivesTheSameBurst) {
    eng::Runtime other{7};
    auto& a = Make(rt, 20);
    a.object().SetActive(true);
    auto& b = Make(other, 20);
    b.object().SetActive(true);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    // Compared exactly, since equal runtimes must draw the same random numbers in the same order.
    for (size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
    }
}

TEST_F(ParticleBurstTest, ParticlesFallAndDieAtTheEndOfTheirLife) {
    auto& p = Make(rt, 10);
    p.lifetime = 0.5f;
    p.lifetimeSpread = 0.2f;
    p.object().SetActive(true);
    // This has to be a copy, because Simulate changes the particles and a reference would show the
    // later state.
    const auto first = p.particles()[0];
    p.Simulate(0.3f);
    ASSERT_FALSE(p.particles().empty()); // the shortest life is 0.4 s
    const auto& now = p.particles()[0];  // survivors keep their order
    EXPECT_NEAR(now.velocity.y, first.velocity.y - 9.81f * 0.3f, 1e-4f);
    // Only x is compared, as gravity leaves it alone.
    EXPECT_NEAR(now.position.x, first.position.x + first.velocity.x * 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(now.age, 0.3f);
    EXPECT_NEAR(now.Fade(), 1.0f - 0.3f / now.lifetime, 1e-5f);
    p.Simulate(-1.0f); // ignored
    // The ages reach 0.61 s. Had the negative step been applied they would stand at -0.39 s and
    // the particles would still be alive, so the last check covers that too.
    p.Simulate(0.31f); // the longest life is 0.6 s
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleBurstTest, BadCountIsRefusedAndLogged) {
    auto& p = Make(rt, ParticleBurst::kMaxCount + 1);
    // The count is validated when the burst starts, not when the field is set, and a direct call
    // passes the exception to its caller.
    EXPECT_THROW(p.Play(), std::invalid_argument);
    p.count = -1;
    EXPECT_THROW(p.Play(), std::invalid_argument);
    eng::LogCapture log;
    p.object().SetActive(true); // the failure in OnEnable is logged, the game goes on
    EXPECT_TRUE(log.Contains("count"));
    EXPECT_FALSE(p.isPlaying());
    rt.Frame(1.0f / 60.0f);
}

} // namespace
