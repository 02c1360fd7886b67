/*
 * Exercises the scene, camera, clip and navigation helpers of ExtentionFun. One fixture builds a
 * small object tree for the searches up and down the hierarchy, another sets up two cameras and a
 * screen for the coordinate conversions, and the clip and arrival checks run over plain tables
 * with no scene at all. The camera helpers take no runtime as an argument, so a test that uses
 * them keeps its own eng::Runtime alive throughout.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriggerVolume.h"
#include "game/foundation/ExtentionFun.h"
#include "game/foundation/ShowChildCount.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using EF = game::ExtentionFun;

// root (tag Player) / mid / leaf, and a second branch root / other (inactive).
struct SceneOpsTest : ::testing::Test {
    eng::Runtime rt;
    // Members are initialised in declaration order, so the runtime must stay above the references
    // taken from it, and each parent above its children.
    eng::Scene& scene = rt.scene();
    eng::Object& root = scene.Create("root");
    eng::Object& mid = scene.Create("mid", &root.transform());
    eng::Object& leaf = scene.Create("leaf", &mid.transform());
    eng::Object& other = scene.Create("other", &root.transform());

    SceneOpsTest() {
        root.SetTag("Player");
        other.SetActive(false);
    }
};

TEST_F(SceneOpsTest, FindOfParentWalksUpFromTheParent) {
    EXPECT_EQ(&EF::FindOfParent(leaf.transform(), "root"), &root.transform());
    EXPECT_EQ(&EF::FindOfParent(leaf.transform(), "mid"), &mid.transform());
    try {
        EF::FindOfParent(leaf.transform(), "leaf"); // the object itself is not tested
        // FAIL returns from the test by itself, so the catch block below sees only an error thrown
        // by the helper.
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "当前leaf对象无leaf父物体");
    }
    // The name matches, but the walk begins at the parent and the root has none, so this ends in
    // an error too.
    EXPECT_THROW(EF::FindOfParent(root.transform(), "root"), std::invalid_argument);
}

TEST_F(SceneOpsTest, RootParentFindsTheFirstTaggedOrTypedOneUpwards) {
    EXPECT_EQ(EF::RootParent(leaf.transform(), "Player"), &root.transform());
    EXPECT_EQ(EF::RootParent(root.transform(), "Player"), &root.transform()) << "the object itself counts";
    EXPECT_EQ(EF::RootParent(leaf.transform(), "Enemy"), nullptr);

    EXPECT_EQ(EF::RootParent<game::ShowChildCount>(leaf.transform()), nullptr);
    // The component goes on mid first and on leaf second: the answer moves from mid to leaf, which
    // shows that the nearest match wins and that the start object takes part.
    auto& atMid = mid.AddComponent<game::ShowChildCount>();
    EXPECT_EQ(EF::RootParent<game::ShowChildCount>(leaf.transform()), &atMid);
    auto& atLeaf = leaf.AddComponent<game::ShowChildCount>();
    EXPECT_EQ(EF::RootParent<game::ShowChildCount>(leaf.transform()), &atLeaf);
}

TEST_F(SceneOpsTest, GetAllComponentsIsDepthFirstOwnBeforeChildren) {
    auto& a = root.AddComponent<game::ShowChildCount>();
    // Added to leaf before mid, so the wanted order a, c, b, d can only come from the tree, not
    // from the order of adding.
    auto& b = leaf.AddComponent<game::ShowChildCount>();
    auto& c = mid.AddComponent<game::ShowChildCount>();
    // This object is inactive and its component is still wanted in the list, so the walk must not
    // skip switched-off branches.
    auto& d = other.AddComponent<game::ShowChildCount>();
    std::vector<game::ShowChildCount*> list{nullptr};
    EF::GetAllComponents(root.transform(), list);
    EXPECT_EQ(list, (std::vector<game::ShowChildCount*>{nullptr, &a, &c, &b, &d}))
        << "appended, in tree order";
}

TEST_F(SceneOpsTest, FindNeedsTheDescendantAndAnswersItsComponent) {
    auto& volume = leaf.AddComponent<eng::TriggerVolume>();
    EXPECT_EQ(EF::Find<eng::TriggerVolume>(root.transform(), "mid/leaf"), &volume);
    // An existing object without the component gives null, while a path that leads to no object
    // throws.
    EXPECT_EQ(EF::Find<eng::TriggerVolume>(root.transform(), "mid"), nullptr);
    EXPECT_THROW(EF::Find<eng::TriggerVolume>(root.transform(), "mid/nothing"), std::invalid_argument);
}

TEST_F(SceneOpsTest, SwitchActiveFlipsTheOwnFlag) {
    EF::SwitchActive(mid);
    EXPECT_FALSE(mid.activeSelf());
    // The call touches only mid; leaf goes inactive through its parent and comes back with it.
    EXPECT_FALSE(leaf.activeInHierarchy());
    EF::SwitchActive(mid);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST(ExtentionFunClipsTest, ClipLengthOfTheFirstMatchingName) {
    // "Run" appears twice so that the first entry, 0.8, has to win. An unknown name and a null
    // animator both give 0 instead of an error.
    const EF::AnimatorClips clips{{{"Idle", 1.5f}, {"Run", 0.8f}, {"Run", 2.0f}}};
    struct Case {
        const EF::AnimatorClips* animator;
        const char* name;
        float want;
    } cases[] = {
        {&clips, "Idle", 1.5f}, {&clips, "Run", 0.8f}, {&clips, "Jump", 0.0f}, {nullptr, "Idle", 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(EF::GetAnimatorClipLength(c.animator, c.name), c.want) << c.name;
}

TEST(ExtentionFunNavTest, ArrivalNeedsAnIdleAgentWithinItsStoppingDistance) {
    using Agent = EF::NavAgentState;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second row has distance 1.0 and stopping distance 1.0, so the limit itself counts as
    // arrived. The first row has a velocity but no path, and still arrives: movement matters only
    // along a path. A NaN distance fails every ordered comparison, so the check has to ask for
    // "within", not reject "beyond".
    struct Case {
        const char* name;
        Agent agent;
        bool want;
    } cases[] = {
        {"arrived without a path", {true, false, 0.5f, 1.0f, false, {1, 0, 0}}, true},
        {"arrived and still", {true, false, 1.0f, 1.0f, true, {0, 0, 0}}, true},
        {"disabled", {false, false, 0.0f, 1.0f, false, {}}, false},
        {"path pending", {true, true, 0.0f, 1.0f, false, {}}, false},
        {"too far", {true, false, 1.5f, 1.0f, false, {}}, false},
        {"distance unknown", {true, false, nan, 1.0f, false, {}}, false},
        {"still moving on its path", {true, false, 0.5f, 1.0f, true, {0, 0, 0.1f}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EF::IsArriveDestination(c.agent), c.want) << c.name;
}

// A main camera and an interface camera with the same pose, both at the origin looking along +z.
struct UICameraTest : ::testing::Test {
    eng::Runtime rt;
    eng::Screen screen{200, 100};
    eng::Camera* main = nullptr;
    eng::Camera* ui = nullptr;

    UICameraTest() {
        rt.SetService<eng::Screen>(&screen);
        eng::Object& m = rt.scene().Create("MainCamera");
        m.SetTag("MainCamera");
        main = &m.AddComponent<eng::Camera>();
        ui = &AddUICamera();
    }
    eng::Camera& AddUICamera() {
        eng::Object& u = rt.scene().Create("UICamera");
        u.SetTag("UICamera");
        return u.AddComponent<eng::Camera>();
    }
};

void ExpectNear(const eng::Vec3& got, const eng::Vec3& want) {
    // The tolerance applies to the distance between the points, so it bounds the error of all
    // three axes together.
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-3f) << got.x << ", " << got.y << ", " << got.z;
}

TEST_F(UICameraTest, TheInterfaceCameraIsCachedUntilItIsDestroyed) {
    // This call fills the cache and has to come before the second camera exists, or the next check
    // would not show that the first one is kept.
    EXPECT_EQ(EF::UICamera(), ui);
    eng::Camera& second = AddUICamera();
    EXPECT_EQ(EF::UICamera(), ui) << "cached";
    rt.scene().DestroyImmediate(ui->object());
    EXPECT_EQ(EF::UICamera(), &second) << "looked up again";
}

TEST_F(UICameraTest, ConversionsGoThroughTheScreenPosition) {
    // Both cameras share a pose, so a point keeps its screen position when x and y scale with
    // depth: from depth 20 to 10 the factor is 0.5, giving 0.5 and 1. Below, -100 / 20 is -5,
    // giving -5 and -10.
    ExpectNear(EF::GetUI2WorldPositionToUICamera({1, 2, 20}), {0.5f, 1.0f, 10.0f});
    // Depth -100 lies behind the target camera, mirrored through its eye.
    ExpectNear(EF::GetUI2WorldPosition({1, 2, 20}, *main), {-5.0f, -10.0f, -100.0f});
}

TEST(UICameraMissingTest, ConversionsWithoutAnInterfaceCameraFail) {
    eng::Runtime rt;
    eng::Object& m = rt.scene().Create("MainCamera");
    m.SetTag("MainCamera");
    eng::Camera& main = m.AddComponent<eng::Camera>();
    // The lookup alone answers null; the conversions turn the same situation into an error.
    EXPECT_EQ(EF::UICamera(), nullptr);
    EXPECT_THROW(EF::GetUI2WorldPosition({0, 0, 5}, main), std::runtime_error);
    EXPECT_THROW(EF::GetUI2WorldPositionToUICamera({0, 0, 5}), std::runtime_error);
}

} // namespace
