#include "engine/input/PointerInput.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriggerVolume.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;

// Records every pointer event it receives as "<object>.<event>[@<object under the pointer>]".
struct Probe : eng::Behaviour,
               eng::PointerDownHandler,
               eng::PointerUpHandler,
               eng::DragHandler,
               eng::PointerClickHandler,
               eng::PointerEnterHandler,
               eng::PointerExitHandler,
               eng::PointerCancelHandler {
    std::vector<std::string>* journal = nullptr;
    void Note(const char* what, const eng::PointerEventData& e) {
        std::string over = e.currentObject ? e.currentObject->name() : "none";
        journal->push_back(object().name() + "." + what + "@" + over);
    }
    void OnPointerDown(const eng::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const eng::PointerEventData& e) override { Note("up", e); }
    void OnDrag(const eng::PointerEventData& e) override { Note("drag", e); }
    void OnPointerClick(const eng::PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(const eng::PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const eng::PointerEventData& e) override { Note("exit", e); }
    void OnPointerCancel(const eng::PointerEventData& e) override { Note("cancel", e); }
};

// A camera at the origin looking along +z at two 2 × 2 hit volumes, A on the left, B on the right.
struct PointerInputTest : ::testing::Test {
    eng::Runtime rt;
    eng::PhysicsSystem physics;
    eng::PointerInput input;
    eng::Screen screen;
    std::vector<std::string> journal;
    eng::Camera* camera = nullptr;

    PointerInputTest() {
        eng::PhysicsSystem::Install(rt, physics);
        eng::PointerInput::Install(rt, input);
        screen.SetSize(200, 100);
        rt.SetService<eng::Screen>(&screen);
        camera = &rt.scene().Create("camera").AddComponent<eng::Camera>();
        camera->SetTakesPointerInput(true);
        AddTarget("A", Vec3(-2, 0, 10));
        AddTarget("B", Vec3(2, 0, 10));
        rt.Frame(1 / 60.f);
    }
    void AddTarget(const char* name, Vec3 at) {
        eng::Object& o = rt.scene().Create(name);
        o.transform().SetPosition(at);
        auto& v = o.AddComponent<eng::TriggerVolume>();
        v.size = Vec3(2, 2, 0.2f);
        v.pickable = true;
        o.AddComponent<Probe>().journal = &journal;
    }
    Vec2 ScreenOf(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    void Send(eng::PointerAction a, Vec2 p) {
        input.Queue({a, p, false});
        rt.Frame(1 / 60.f);
    }
};

TEST_F(PointerInputTest, TapGivesPressReleaseAndClick) {
    const Vec2 a = ScreenOf(Vec3(-2, 0, 10));
    Send(eng::PointerAction::Down, a);
    Send(eng::PointerAction::Move, a + Vec2(3, 0)); // below the drag threshold
    Send(eng::PointerAction::Up, a + Vec2(3, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter@A", "A.down@A", "A.up@A", "A.click@A"}));
}

TEST_F(PointerInputTest, DragPastTheThresholdAndReleaseOverAnotherObject) {
    const Vec2 a = ScreenOf(Vec3(-2, 0, 10));
    const Vec2 b = ScreenOf(Vec3(2, 0, 10));
    const Vec2 gap = ScreenOf(Vec3(0, 0, 10)); // between the two volumes: nothing there
    Send(eng::PointerAction::Down, a);
    Send(eng::PointerAction::Move, gap);
    Send(eng::PointerAction::Move, b);
    Send(eng::PointerAction::Up, b);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter@A", "A.down@A", "A.exit@none", "A.drag@none",
                                                 "B.enter@B", "A.drag@B", "A.up@B"}))
        << "release goes to the pressed object with what is under the pointer; no click after a drag";
}

TEST_F(PointerInputTest, ACancelEndsTheGestureWithoutARelease) {
    const Vec2 a = ScreenOf(Vec3(-2, 0, 10));
    const Vec2 b = ScreenOf(Vec3(2, 0, 10));
    Send(eng::PointerAction::Down, a);
    Send(eng::PointerAction::Move, b);
    Send(eng::PointerAction::Cancel, Vec2(0.0f));
    // The finger is lifted later: the gesture is over, nothing more is delivered for it.
    Send(eng::PointerAction::Up, b);
    Send(eng::PointerAction::Cancel, Vec2(0.0f)); // a cancel without a press changes nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter@A", "A.down@A", "A.exit@B", "B.enter@B", "A.drag@B",
                                                 "B.exit@none", "A.cancel@none", "B.enter@B", "B.exit@none"}))
        << "the pointer leaves what it was over, the pressed object hears the cancel, and no release "
           "or click follows";
}

TEST_F(PointerInputTest, PressOnNothingAndTouchLiftLeaves) {
    Send(eng::PointerAction::Down, Vec2(1, 1));
    Send(eng::PointerAction::Up, Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    const Vec2 b = ScreenOf(Vec3(2, 0, 10));
    input.Queue({eng::PointerAction::Down, b, true});
    input.Queue({eng::PointerAction::Up, b, true});
    rt.Frame(1 / 60.f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"B.enter@B", "B.down@B", "B.up@B", "B.click@B", "B.exit@none"}));
}

TEST_F(PointerInputTest, AWideScreenPicksOnlyInItsColumnWhereTheSceneIsDrawn) {
    // "Far" lies 6 units left of the view: on a wide screen that fills, it is drawn (and picked)
    // far left; in the centred 3:4 column it falls into the bar, where nothing is drawn.
    AddTarget("Far", Vec3(-6, 0, 10));
    rt.Frame(1 / 60.f);
    struct Case {
        const char* name;
        Vec2 size; ///< the screen in pixels
        float widestAspect;
        bool farPicked;
    };
    const Case cases[] = {
        {"a wide screen shows a column", {200, 100}, 0.75f, false},
        {"the same screen filled", {200, 100}, 0.0f, true},
        {"exactly the aspect", {150, 200}, 0.75f, false},
        {"narrower than the aspect", {90, 200}, 0.75f, false},
    };
    for (const Case& c : cases) {
        screen.SetSize(static_cast<int>(c.size.x), static_cast<int>(c.size.y));
        screen.SetWidestAspect(c.widestAspect);
        // The vertical field of view spans the height, centred on the screen whatever its width:
        // a unit at depth 10 covers this many pixels, column or not.
        const float perUnit = 0.5f * c.size.y / (10.0f * std::tan(30.0f * eng::kDegToRad));
        const auto at = [&](float x) { return Vec2(0.5f * c.size.x + x * perUnit, 0.5f * c.size.y); };
        const auto picked = [&](Vec2 p) {
            const auto hit = input.Pick(rt.scene(), p);
            return hit && hit->object ? hit->object->name() : std::string("none");
        };
        EXPECT_EQ(picked(at(-2)), "A") << c.name;
        EXPECT_EQ(picked(at(2)), "B") << c.name;
        const Vec2 far = at(-6);
        const bool farOnScreen = far.x >= 0.0f;
        EXPECT_EQ(picked(far), c.farPicked ? "Far" : "none")
            << c.name << (farOnScreen ? "" : " (off screen)");
    }

    // Presses in the bar do nothing; a drag that leaves the column is over nothing there.
    screen.SetSize(200, 100);
    screen.SetWidestAspect(0.75f);
    const Vec2 bar(10, 50);
    Send(eng::PointerAction::Down, bar);
    Send(eng::PointerAction::Up, bar);
    EXPECT_TRUE(journal.empty()) << journal.front();
    const Vec2 a = ScreenOf(Vec3(-2, 0, 10));
    Send(eng::PointerAction::Down, a);
    Send(eng::PointerAction::Move, bar);
    Send(eng::PointerAction::Up, bar);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A.enter@A", "A.down@A", "A.exit@none", "A.drag@none", "A.up@none"}));
}

TEST_F(PointerInputTest, InterfaceCameraIsTriedFirst) {
    // A second camera drawn on top, looking at a volume of its own far to the side.
    eng::Object& ui = rt.scene().Create("ui camera");
    ui.transform().SetPosition(Vec3(100, 0, 0));
    auto& uiCam = ui.AddComponent<eng::Camera>();
    uiCam.SetTakesPointerInput(true);
    uiCam.SetDepth(10);
    AddTarget("Slot", Vec3(100, 0, 10));
    rt.Frame(1 / 60.f);
    journal.clear();
    const auto hit = input.Pick(rt.scene(), Vec2(100, 50));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Slot");
    EXPECT_NEAR(hit->worldPosition.z, 9.9f, 1e-3f) << "the world point on the volume's near face";
}

} // namespace
