/*
 * Puts cameras into a fresh scene and asks the registry which one is the main camera, which
 * carries a tag, and in what order cameras draw and receive pointer input. The queries are static
 * and take the scene, or use the current runtime when none is given. After each change to a camera
 * or its object the query is repeated, so the answer has to follow the scene's present state.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Camera;
using eng::CameraRegistry;

class CameraRegistryTest : public ::testing::Test {
protected:
    // Leaves the object untagged when no tag is given. The camera belongs to its object, so the
    // returned reference ends when that object is destroyed.
    Camera& Add(const std::string& name, float depth = 0.0f, const std::string& tag = "") {
        auto& o = rt.scene().Create(name);
        if (!tag.empty()) o.SetTag(tag);
        auto& c = o.AddComponent<Camera>();
        c.SetDepth(depth);
        return c;
    }
    // Keeps the order of the list, so the tests can compare drawing order by name.
    static std::vector<std::string> Names(const std::vector<Camera*>& cameras) {
        std::vector<std::string> out;
        for (const Camera* c : cameras)
            out.push_back(c->object().name());
        return out;
    }
    eng::Runtime rt;
};

TEST_F(CameraRegistryTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), nullptr);
    Camera& first = Add("First");
    Camera& tagged = Add("Tagged", 0.0f, "MainCamera");
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), &tagged);
    EXPECT_EQ(CameraRegistry::Main(), &tagged); // through the current runtime

    tagged.SetEnabled(false);
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), &first);
    tagged.SetEnabled(true);
    // Deactivating the object takes the camera out just as disabling the camera does, and the
    // choice falls back to the first enabled one.
    tagged.object().SetActive(false);
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), &first);
    first.SetEnabled(false);
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), nullptr);
    tagged.object().SetActive(true);
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), &tagged);

    // First is still disabled, so nothing may be found. The registry must not hand out the
    // destroyed camera, and the reference to it is dead from here on.
    rt.scene().DestroyImmediate(tagged.object());
    EXPECT_EQ(CameraRegistry::Main(rt.scene()), nullptr);
}

// The object without a camera and the disabled camera are both created before the usable one, so a
// search that stopped at the first matching tag would find nothing.
TEST_F(CameraRegistryTest, FindWithTagSkipsTaggedObjectsWithoutAnEnabledCamera) {
    rt.scene().Create("NoCamera").SetTag("UICamera");
    Camera& off = Add("Off", 0.0f, "UICamera");
    off.SetEnabled(false);
    EXPECT_EQ(CameraRegistry::FindWithTag(rt.scene(), "UICamera"), nullptr);
    Camera& ui = Add("UI", 0.0f, "UICamera");
    EXPECT_EQ(CameraRegistry::FindWithTag(rt.scene(), "UICamera"), &ui);
    EXPECT_EQ(CameraRegistry::FindWithTag(rt.scene(), "Other"), nullptr);
}

TEST_F(CameraRegistryTest, CamerasComeInDrawingOrderAndPointerCamerasTopMostFirst) {
    Add("World", 0.0f);
    Add("Ui", 10.0f).SetTakesPointerInput(true);
    Add("Overlay", 20.0f).SetTakesPointerInput(false);
    Add("Back", -5.0f);
    Add("Hidden", 30.0f).SetEnabled(false);
    Add("Broken", std::nanf("")); // ordered as depth 0 instead of upsetting the sort

    const auto drawn = Names(CameraRegistry::AllByDepth(rt.scene()));
    // Six cameras were added and Hidden is disabled, which leaves five. World and Broken share
    // depth 0, so their order is left unchecked.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn.front(), "Back");
    EXPECT_EQ(std::vector<std::string>(drawn.end() - 2, drawn.end()),
              (std::vector<std::string>{"Ui", "Overlay"}));

    const auto picked = Names(CameraRegistry::PointerCameras(rt.scene()));
    // Overlay is drawn on top but has opted out, so Ui comes first. Back was told nothing about
    // pointer input and is still listed, so cameras take it unless they are told not to.
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_EQ(picked.front(), "Ui");
    EXPECT_EQ(picked.back(), "Back");
}

} // namespace
