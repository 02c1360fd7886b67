/*
 * Checks a runtime's scene through its public calls: world poses down a parent chain, reparenting,
 * copies and their references, searches, reports of moved transforms and the structure version.
 * The fixture gives each test its own runtime with Linker registered as a copyable type. Templates
 * are built below the scene's template root, where they count as inactive, and Instantiate makes
 * copies of them outside it. The last test does without the fixture and builds a new runtime for
 * each change it tries.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;

// Compares each component on its own, with a tolerance because poses that go through quaternions
// pick up float rounding.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A behaviour with one field of each kind that copies must carry or remap.
struct Linker : eng::Behaviour {
    std::int32_t count = 0;
    std::string label;
    eng::ObjectRef target;
    eng::Ref<Linker> peer;
    std::vector<eng::ObjectRef> list;
    // Hands each field to the visitor under its name; a field added to the struct needs a line
    // here before a visitor can see it.
    void Fields(eng::FieldVisitor& v) override {
        eng::Field(v, "count", count);
        eng::Field(v, "label", label);
        eng::Field(v, "target", target);
        eng::Field(v, "peer", peer);
        eng::Field(v, "list", list);
    }
};

struct SceneTest : ::testing::Test {
    eng::Runtime rt;
    // Bound to the runtime above, so rt must stay declared first: members are initialised in
    // declaration order.
    eng::Scene& scene = rt.scene();
    // Without this registration Instantiate would throw on any template that carries a Linker.
    SceneTest() { rt.types().Register<Linker>("Linker"); }
};

TEST_F(SceneTest, WorldPoseFollowsTheHierarchy) {
    Object& parent = scene.Create("p");
    // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by
    // (1, 2, 3), which gives (3, 2, 3).
    parent.transform().SetLocalPose(Vec3(1, 2, 3), eng::QuatFromEuler(Vec3(0, 90, 0)), Vec3(2));
    Object& child = scene.Create("c", &parent.transform());
    child.transform().SetLocalPosition(Vec3(0, 0, 1));
    ExpectNear(child.transform().position(), Vec3(3, 2, 3)); // +z turned to +x, scaled by 2
    ExpectNear(child.transform().lossyScale(), Vec3(2));
    ExpectNear(parent.transform().InverseTransformPoint(Vec3(3, 2, 3)), Vec3(0, 0, 1));
    // The child's world position has been read by now, so a stale cached pose would still answer
    // (3, 2, 3) below.
    parent.transform().SetPosition(Vec3(0));
    SCOPED_TRACE("cached world pose refreshed");
    ExpectNear(child.transform().position(), Vec3(2, 0, 0));
}

TEST_F(SceneTest, SetParentKeepsWorldPoseOrLocalValues) {
    Object& p = scene.Create("p");
    p.transform().SetLocalPose(Vec3(5, 0, 0), eng::QuatFromEuler(Vec3(0, 180, 0)), Vec3(1));
    Object& a = scene.Create("a");
    a.transform().SetLocalPosition(Vec3(1, 0, 0));
    // Keeping the world pose changes the local one: from the parent at x = 5 the object lies at
    // -4, and the parent's half turn about y makes that +4.
    a.transform().SetParent(&p.transform(), true);
    ExpectNear(a.transform().position(), Vec3(1, 0, 0));
    ExpectNear(a.transform().localPosition(), Vec3(4, 0, 0));
    Object& b = scene.Create("b");
    b.transform().SetLocalPosition(Vec3(1, 0, 0));
    // Here the local (1, 0, 0) stays as it is, and the half turn makes it -1 from the parent, so
    // the world x becomes 5 - 1 = 4.
    b.transform().SetParent(&p.transform(), false);
    ExpectNear(b.transform().localPosition(), Vec3(1, 0, 0));
    ExpectNear(b.transform().position(), Vec3(4, 0, 0));
}

TEST_F(SceneTest, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 180, 0}, {10, 20, 30}, {350, 90.5f, 0}, {45, 0, 300}};
    for (const Vec3& e : cases) {
        const Quat q = eng::QuatFromEuler(e);
        // The rotations are compared, not the angles, since different Euler triples can describe
        // the same rotation.
        const Quat back = eng::QuatFromEuler(eng::EulerFromQuat(q));
        EXPECT_LT(eng::QuatAngle(q, back), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    // Fixes the direction of a positive turn, which a round trip alone would not notice if both
    // conversions had it reversed.
    ExpectNear(eng::QuatFromEuler(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST_F(SceneTest, CopyRemapsInternalReferencesAndKeepsExternalOnes) {
    Object& outside = scene.Create("outside");
    // Being below the template root keeps the template inactive while it is filled.
    Object& tpl = scene.Create("Tpl", &scene.templateRoot().transform());
    Object& inner = scene.Create("Inner", &tpl.transform());
    auto& rootLink = tpl.AddComponent<Linker>();
    auto& innerLink = inner.AddComponent<Linker>();
    rootLink.count = 7;
    rootLink.label = "root";
    rootLink.target = inner;
    rootLink.peer = &innerLink;
    // One entry lies inside the copied tree and one outside it, so a single list needs both
    // treatments.
    rootLink.list = {inner, outside};
    innerLink.target = outside;
    // The two peers point at each other, so whichever is copied first refers to one that comes
    // later.
    innerLink.peer = &rootLink;

    Object& copy = scene.Instantiate(tpl);
    auto* c = copy.GetComponent<Linker>();
    ASSERT_NE(c, nullptr);
    // Inner is the template's only child, so child 0 of the copy is its counterpart.
    Object* copyInner = &copy.transform().GetChild(0).object();
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->label, "root");
    EXPECT_EQ(c->target.Get(), copyInner);
    EXPECT_EQ(c->peer.Get(), copyInner->GetComponent<Linker>());
    ASSERT_EQ(c->list.size(), 2u);
    EXPECT_EQ(c->list[0].Get(), copyInner);
    EXPECT_EQ(c->list[1].Get(), &outside);
    EXPECT_EQ(copyInner->GetComponent<Linker>()->target.Get(), &outside);
    EXPECT_EQ(copyInner->GetComponent<Linker>()->peer.Get(), c);
    EXPECT_TRUE(copy.activeInHierarchy()) << "a top-level copy of a stored template is live";
    EXPECT_FALSE(tpl.activeInHierarchy()) << "templates stay asleep";
}

TEST_F(SceneTest, ACopyOfAnUnregisteredTypeFailsWholeUntilTheTypeIsRegistered) {
    // Local to this test, so the fixture's constructor has not registered it.
    struct Late : eng::Behaviour {};
    Object& tpl = scene.Create("Tpl", &scene.templateRoot().transform());
    tpl.AddComponent<Late>();
    // Taken before the failing copy, so the check after it shows whether a partial object was left
    // in the scene.
    const size_t before = scene.FindObjectsOfType<Late>().size();
    EXPECT_THROW(scene.Instantiate(tpl), std::invalid_argument);
    EXPECT_EQ(scene.FindObjectsOfType<Late>().size(), before) << "nothing half-built stays";
    rt.types().Register<Late>("Late"); // the failed lookup was not remembered
    Object& copy = scene.Instantiate(tpl);
    EXPECT_NE(copy.GetComponent<Late>(), nullptr);
}

TEST_F(SceneTest, CopyWithParentKeepsLocalValues) {
    Object& tpl = scene.Create("Tpl", &scene.templateRoot().transform());
    tpl.transform().SetLocalPosition(Vec3(0, 1, 0));
    Object& parent = scene.Create("parent");
    parent.transform().SetPosition(Vec3(10, 0, 0));
    // The template's local (0, 1, 0) is kept and read relative to the parent at x = 10, which
    // gives (10, 1, 0) in the world.
    Object& copy = scene.Instantiate(tpl, &parent.transform());
    ExpectNear(copy.transform().position(), Vec3(10, 1, 0));
    EXPECT_EQ(copy.name(), "Tpl");
}

TEST_F(SceneTest, FindsByTagTypeAndPathInTheRunningSceneOnly) {
    Object& a = scene.Create("A");
    Object& b = scene.Create("B", &a.transform());
    b.SetTag("Grass");
    b.AddComponent<Linker>();
    // Carries the same tag as B, so a search that reached into the templates would find two
    // objects.
    Object& tpl = scene.Create("T", &scene.templateRoot().transform());
    tpl.SetTag("Grass");
    EXPECT_EQ(scene.FindWithTag("Grass"), &b);
    EXPECT_EQ(scene.FindObjectsWithTag("Grass").size(), 1u);
    EXPECT_EQ(scene.FindObjectOfType<Linker>(), b.GetComponent<Linker>());
    EXPECT_EQ(scene.Find("A/B"), &b);
    // Switching B off hides it from the scene-wide searches; a search below an object still
    // reaches it when asked to include inactive ones.
    b.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Grass"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Linker>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Linker>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Linker>(true), nullptr);
}

TEST_F(SceneTest, ComponentsBelowAreDepthFirstInChildOrder) {
    Object& r = scene.Create("r");
    Object& c1 = scene.Create("c1", &r.transform());
    Object& c11 = scene.Create("c11", &c1.transform());
    Object& c2 = scene.Create("c2", &r.transform());
    // Components are added in an order unlike the expected one, so a result in order of creation
    // would fail.
    for (Object* o : {&c2, &c11, &c1, &r})
        o->AddComponent<Linker>().label = o->name();
    std::vector<std::string> order;
    for (Linker* l : r.GetComponentsInChildren<Linker>())
        order.push_back(l->label);
    EXPECT_EQ(order, (std::vector<std::string>{"r", "c1", "c11", "c2"}));
    // The search upwards starts at the object itself, so c11 finds its own Linker before that of
    // c1.
    EXPECT_EQ(c11.GetComponentInParent<Linker>()->label, "c11");
}

TEST_F(SceneTest, WatchedTransformsReportWorldChangesOnce) {
    Object& parent = scene.Create("p");
    Object& child = scene.Create("c", &parent.transform());
    (void)child.transform().localToWorldMatrix();
    // Only the child is watched, while the moves below are made on its parent, so the report has
    // to come down the hierarchy.
    scene.SetWatched(child.transform(), true);
    std::vector<eng::Transform*> changed;
    scene.TakeChangedWatched(changed);
    EXPECT_TRUE(changed.empty()); // watching starts from the pose as it is
    parent.transform().SetPosition(Vec3(1, 0, 0));
    // Two moves before one drain must give a single entry, and the pose read from it is the
    // latest.
    parent.transform().SetPosition(Vec3(2, 0, 0));
    scene.TakeChangedWatched(changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], &child.transform());
    ExpectNear(changed[0]->position(), Vec3(2, 0, 0));
    // Emptied so that the size below counts the next drain alone.
    changed.clear();
    parent.transform().SetPosition(Vec3(3, 0, 0)); // after draining, the next change is seen again
    scene.TakeChangedWatched(changed);
    EXPECT_EQ(changed.size(), 1u);
}

} // namespace

// The structure version moves with every change of what lies below an object (made, copied under
// a parent, moved, destroyed, a behaviour added) and stays while objects are only switched on or
// off or moved in space.
TEST(SceneStructureVersion, MovesWithTheHierarchyNotWithActivityOrPoses) {
    struct Probe final : eng::Behaviour {};
    using Change = void (*)(eng::Runtime&, eng::Object & root, eng::Object & child);
    // The lambdas below capture nothing, which lets them convert to the plain function pointer
    // held here.
    struct ChangeCase {
        const char* what;
        Change change;
        bool moves;
    };
    const ChangeCase cases[] = {
        {"a child made",
         [](eng::Runtime& rt, eng::Object& root, eng::Object&) {
             rt.scene().Create("New", &root.transform());
         },
         true},
        {"a copy under a parent",
         [](eng::Runtime& rt, eng::Object& root, eng::Object& child) {
             rt.scene().Instantiate(child, &root.transform());
         },
         true},
        {"moved to the top",
         [](eng::Runtime&, eng::Object&, eng::Object& child) { child.transform().SetParent(nullptr); }, true},
        {"destroyed",
         [](eng::Runtime& rt, eng::Object&, eng::Object& child) { rt.scene().DestroyImmediate(child); },
         true},
        {"a behaviour added",
         [](eng::Runtime&, eng::Object&, eng::Object& child) { child.AddComponent<Probe>(); }, true},
        {"switched off", [](eng::Runtime&, eng::Object&, eng::Object& child) { child.SetActive(false); },
         false},
        {"moved in space",
         [](eng::Runtime&, eng::Object&, eng::Object& child) {
             child.transform().SetLocalPosition(eng::Vec3(1, 2, 3));
         },
         false},
    };
    for (const ChangeCase& c : cases) {
        // A new runtime for each case, so one change, such as a destroyed child, cannot affect the
        // next.
        eng::Runtime rt;
        eng::Object& root = rt.scene().Create("Root");
        eng::Object& child = rt.scene().Create("Child", &root.transform());
        const std::uint64_t before = rt.scene().structureVersion();
        c.change(rt, root, child);
        // Only asks whether the version differs, so a change may move it by more than one step.
        EXPECT_EQ(rt.scene().structureVersion() != before, c.moves) << c.what;
    }
}
