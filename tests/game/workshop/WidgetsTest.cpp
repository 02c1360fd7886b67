/*
 * Tests three small workshop behaviours. The button's press feedback runs in a full workshop
 * scene, where pointer events start the animation and frames advance it before scale, position and
 * flags are read. The progress bar and the layout tool need only a bare runtime with a root and
 * numbered children; their methods are called directly and take effect without a frame.
 */
#include "game/workshop/LayOutTool.h"
#include "game/workshop/ProgressBar3D.h"
#include "WorkshopWorld.h"

namespace {

using wstest::WorkshopWorld;

// The buy button carries the press feedback; its rest scale is 2.
struct ButtonActionTest : ::testing::Test {
    std::unique_ptr<WorkshopWorld> w;
    // Money decides whether the buy button can be used: the tests pass 100 for a working button
    // and 0 for a disabled one.
    void Make(int money) {
        w.reset();
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) { s.SetInt("Money", money); });
    }
    float Scale() const { return w->buy->transform().localScale().x; }
    eng::Vec2 On() const { return w->ScreenOf(*w->buy); }
    // A point below the button and clear of the slots and the trashcan, so the pointer hits none
    // of them there.
    eng::Vec2 Off() const { return w->ScreenOf(eng::Vec3(-2.4f, -4.8f, 10.0f)); }
};

TEST_F(ButtonActionTest, AHeldButtonShrinksAndBouncesBackOnRelease) {
    Make(100);
    EXPECT_EQ(w->buttonAction->myScale, eng::Vec3(2.0f));
    w->Send(eng::PointerAction::Down, On());
    w->RunFor(0.1f);
    EXPECT_NEAR(Scale(), 1.9f, 1e-4f);
    w->Send(eng::PointerAction::Up, On());
    // The bounce peaks at 1.1 times the rest scale, 2.2. One frame lasts 1/60 s, about 0.0167 s,
    // so the scale is already on its way back and needs the wider tolerance.
    EXPECT_NEAR(Scale(), 2.2f, 0.01f) << "a frame is past the 0.016 s of the bounce's peak";
    w->RunFor(0.1f);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
}

TEST_F(ButtonActionTest, DraggingOffSnapsBackAndReleasingOutsideDoesNotBounce) {
    Make(100);
    w->Send(eng::PointerAction::Down, On());
    w->RunFor(0.1f);
    w->Send(eng::PointerAction::Move, Off());
    EXPECT_EQ(Scale(), 2.0f) << "at once";
    w->Frame();
    // Another frame shows that leaving also stopped the running shrink, which would otherwise
    // overwrite the restored scale.
    EXPECT_EQ(Scale(), 2.0f) << "and the shrink does not carry on";
    w->Send(eng::PointerAction::Move, On());
    w->RunFor(0.1f);
    EXPECT_NEAR(Scale(), 1.9f, 1e-4f);
    w->Send(eng::PointerAction::Move, Off());
    w->Send(eng::PointerAction::Up, Off());
    w->RunFor(0.2f);
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_FALSE(w->buttonAction->isDown);
}

TEST_F(ButtonActionTest, PressingADisabledButtonShakesItOnceAtATime) {
    Make(0);
    const eng::Vec3 rest = w->buy->transform().localPosition();
    // The second round proves that the shake can start again and ends exactly at rest, so repeated
    // presses do not make the button drift.
    for (int round = 0; round < 2; ++round) {
        w->Send(eng::PointerAction::Down, On());
        EXPECT_FALSE(w->buttonAction->isActive) << round;
        w->Frames(2);
        EXPECT_NE(w->buy->transform().localPosition(), rest) << round;
        EXPECT_EQ(w->buy->transform().localPosition().y, rest.y) << "sideways only";
        w->Send(eng::PointerAction::Up, On());
        // isActive is false during the shake, so this release leaves isDown set and the next press
        // neither shrinks the button nor starts another shake.
        EXPECT_TRUE(w->buttonAction->isDown) << "ignored while shaking";
        w->Send(eng::PointerAction::Down, On());
        EXPECT_EQ(Scale(), 2.0f);
        w->RunFor(0.3f);
        EXPECT_TRUE(w->buttonAction->isActive) << round;
        EXPECT_EQ(w->buy->transform().localPosition(), rest) << round;
        w->Send(eng::PointerAction::Up, On());
        // Cleared by hand so that the next round starts from the same state.
        w->buttonAction->isDown = false;
    }
}

// Shared by two suites through aliases, which give each its own suite name. `rt` must be declared
// before `root`, whose initializer creates an object in its scene.
struct PlainWorld : ::testing::Test {
    eng::Runtime rt;
    eng::Object& root = rt.scene().Create("root");
    std::vector<eng::Object*> Children(int n) {
        std::vector<eng::Object*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(&rt.scene().Create("c" + std::to_string(i), &root.transform()));
        return out;
    }
};

using ProgressBar3DTest = PlainWorld;

TEST_F(ProgressBar3DTest, LightsTheShareOfElements) {
    const auto bar = Children(10);
    auto& p = root.AddComponent<game::ProgressBar3D>();
    EXPECT_FLOAT_EQ(p.hP(), 0.3f);
    p.Bind();
    ASSERT_EQ(p.barGos.size(), 10u);
    struct Case {
        float value;
        bool one;
        int lit; // elements 0..lit-1 (or only lit-1 with `one`)
        float kept;
    } cases[] = {{0.0f, false, 0, 0.0f},   {0.05f, false, 1, 0.05f}, {0.34f, false, 3, 0.34f},
                 {0.99f, false, 9, 0.99f}, {1.0f, false, 10, 1.0f},  {0.34f, true, 3, 0.34f},
                 {1.5f, false, 10, 1.0f},  {-0.2f, false, 0, 0.0f}};
    for (const Case& c : cases) {
        p.activeOne = c.one;
        p.RefreshBarByFloat(c.value);
        EXPECT_FLOAT_EQ(p.floatValue, c.kept) << c.value;
        for (int i = 0; i < 10; ++i) {
            const bool want = c.one ? i == c.lit - 1 : i < c.lit;
            EXPECT_EQ(bar[static_cast<std::size_t>(i)]->activeSelf(), want) << c.value << " element " << i;
        }
    }
}

using LayOutToolTest = PlainWorld;

TEST_F(LayOutToolTest, ApplayFillsRowsOfFiveAlongXThenMinusZ) {
    for (int n : {7, 30}) {
        // The second pass reuses the root, so the first seven children must be gone at once; no
        // frame runs here, and leftovers would take up grid cells.
        for (eng::Transform* c : eng::Transform::ChildList(root.transform().children()))
            rt.scene().DestroyImmediate(c->object());
        const auto kids = Children(n);
        // A position the grid never produces, so a child that was not placed can be told apart.
        for (eng::Object* k : kids)
            k->transform().SetLocalPosition({9, 9, 9});
        kids[6]->AddComponent<eng::TextLabel3D>();
        auto& tool = root.GetComponent<game::LayOutTool>() ? *root.GetComponent<game::LayOutTool>()
                                                           : root.AddComponent<game::LayOutTool>();
        tool.space = {1.5f, 2.0f};
        tool.Applay();
        EXPECT_EQ(kids[0]->transform().localPosition(), eng::Vec3(0, 0, 0));
        EXPECT_EQ(kids[4]->transform().localPosition(), eng::Vec3(6, 0, 0));
        EXPECT_EQ(kids[5]->transform().localPosition(), eng::Vec3(0, 0, -2));
        // Child i goes to x = (i % 5) * 1.5 and z = -(i / 5) * 2, so child 6 is in column 1 of row
        // 1.
        EXPECT_EQ(kids[6]->transform().localPosition(), eng::Vec3(1.5f, 0, -2));
        EXPECT_EQ(kids[6]->GetComponent<eng::TextLabel3D>()->text(), "6");
        if (n == 30) {
            EXPECT_EQ(kids[24]->transform().localPosition(), eng::Vec3(6, 0, -8));
            EXPECT_EQ(kids[25]->transform().localPosition(), eng::Vec3(9, 9, 9)) << "past the 5 x 5 grid";
        }
    }
}

TEST_F(LayOutToolTest, NamesWrapsAndScales) {
    const auto kids = Children(3);
    rt.scene().Create("inner", &kids[0]->transform());
    auto& tool = root.AddComponent<game::LayOutTool>();
    tool.SetName("slot");
    EXPECT_EQ(kids[2]->name(), "slot_3");
    tool.SetScale(0.5f);
    // The scale goes to a child's own first child, not to the child; the other two have none and
    // must be tolerated.
    EXPECT_EQ(kids[0]->transform().GetChild(0).localScale(), eng::Vec3(0.5f));

    // An offset that wrapping must discard: the child ends at zero inside its wrapper, and the
    // wrapper takes the grid place, x = 1 for this one.
    kids[1]->transform().SetLocalPosition({3, 3, 3});
    tool.SetParetn();
    ASSERT_EQ(root.transform().childCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        eng::Transform& wrapper = root.transform().GetChild(static_cast<std::size_t>(i));
        EXPECT_EQ(wrapper.object().name(), "slot_" + std::to_string(i + 1));
        ASSERT_EQ(wrapper.childCount(), 1u);
        EXPECT_EQ(&wrapper.GetChild(0).object(), kids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(wrapper.GetChild(0).localPosition(), eng::Vec3(0.0f));
        EXPECT_EQ(wrapper.localPosition(), eng::Vec3(static_cast<float>(i), 0, 0));
    }
}

} // namespace
