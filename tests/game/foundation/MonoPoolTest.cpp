/*
 * Checks the pool that hands out copies of template objects and takes them back. Allocate finds a
 * stack by the template's name and either returns the copy parked last or builds a new one; Push
 * moves a copy to a parking position and puts it on its stack; Clear empties the pool. The calls
 * are static, but the pooled state belongs to a runtime, so the fixture builds a fresh runtime for
 * each test. The last two tests create runtimes by hand, to end one early or keep two alive
 * together.
 */
#include "game/foundation/MonoPool.h"

#include "engine/core/Runtime.h"
#include "engine/physics/TriggerVolume.h"
#include "game/foundation/ExtentionFun.h"
#include "game/foundation/ShowChildCount.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using game::MonoPool;

// Where Push must leave a copy. The tests compare it exactly, without a tolerance, so it has to
// change together with the pool's own parking position.
const eng::Vec3 kParked{0.0f, -1000.0f, 0.0f};

// Member order matters here: scene is bound from rt, so rt has to be declared, and so constructed,
// first.
struct MonoPoolTest : ::testing::Test {
    eng::Runtime rt;
    eng::Scene& scene = rt.scene();

    MonoPoolTest() { rt.types().Register<eng::TriggerVolume>("TriggerVolume"); }

    /// A template kept under the scene's inactive template holder.
    eng::Object& Template(const char* name) { return scene.Create(name, &scene.templateRoot().transform()); }
    // Runs one whole frame, which is when objects marked for destruction really go.
    void EndFrame() { rt.Frame(1 / 60.f); }
};

TEST_F(MonoPoolTest, FirstAllocateBuildsTheRootAndANamedCopy) {
    eng::Object& spark = Template("Spark");
    spark.transform().SetLocalPosition({1, 2, 3});
    eng::Object& copy = MonoPool::Allocate(spark);

    eng::Object* root = scene.Find("pool");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, MonoPool::pool());
    EXPECT_EQ(root->transform().parent(), nullptr);
    ASSERT_NE(root->GetComponent<game::ShowChildCount>(), nullptr);
    EXPECT_NE(root->transform().Find("tempHit"), nullptr);
    EXPECT_NE(&copy, &spark);
    EXPECT_EQ(copy.name(), "Spark");
    EXPECT_EQ(copy.transform().parent(), &root->transform());
    EXPECT_EQ(copy.transform().localPosition(), eng::Vec3(1, 2, 3));

    auto* counter = root->GetComponent<game::ShowChildCount>();
    counter->RefreshShow();
    EXPECT_EQ(counter->Count, 2) << "tempHit and the copy";
}

// The holder passed on the second call has no effect: a reused copy keeps its parked position and
// its place under the pool root, so a caller that wants it elsewhere must move it.
TEST_F(MonoPoolTest, APushedCopyComesBackUnchangedWhateverTheFather) {
    eng::Object& spark = Template("Spark");
    eng::Object& holder = scene.Create("holder");
    eng::Object& first = MonoPool::Allocate(spark);
    MonoPool::Push(&first);
    EXPECT_EQ(first.transform().position(), kParked);

    eng::Object& again = MonoPool::Allocate(spark, &holder.transform());
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.transform().position(), kParked);
    EXPECT_EQ(again.transform().parent(), &MonoPool::pool()->transform()) << "the father is not applied";
}

// Pushing the copy straight away leaves one on the stack, so the positioned call has to move it
// away from the parking position.
TEST_F(MonoPoolTest, ThePositionedFormPlacesAReusedCopy) {
    eng::Object& spark = Template("Spark");
    MonoPool::Push(&MonoPool::Allocate(spark));
    const eng::Quat turn = eng::QuatFromEuler({0, 90, 0});
    eng::Object& o = MonoPool::Allocate(spark, eng::Vec3(4, 5, 6), turn);
    EXPECT_NEAR(glm::distance(o.transform().position(), eng::Vec3(4, 5, 6)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), turn)), 1.0f, 1e-5f);
}

TEST_F(MonoPoolTest, TheTypedFormsAnswerTheCopysComponentOrNothing) {
    eng::Object& withVolume = Template("Hit");
    withVolume.AddComponent<eng::TriggerVolume>();
    eng::Object& plain = Template("Plain");
    EXPECT_NE(MonoPool::Allocate<eng::TriggerVolume>(withVolume), nullptr);
    // The copy is looked up for the component after allocation, so a template without it gives
    // null and the caller must check.
    EXPECT_EQ(MonoPool::Allocate<eng::TriggerVolume>(plain), nullptr);
    eng::TriggerVolume* placed =
        MonoPool::Allocate<eng::TriggerVolume>(withVolume, eng::Vec3(0, 1, 0), eng::Quat());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), eng::Vec3(0, 1, 0));
}

TEST_F(MonoPoolTest, KeysAreNamesAndTakenWhenATemplateIsFirstSeen) {
    eng::Object& a = Template("Spark");
    eng::Object& b = Template("Spark");
    eng::Object& fromA = MonoPool::Allocate(a);
    MonoPool::Push(&fromA);
    EXPECT_EQ(&MonoPool::Allocate(b), &fromA) << "two templates of one name share a stack";

    // The only parked copy went out through b, so the stack is empty and this allocation builds a
    // new object. Its name therefore shows the stored key and not the template's current name.
    a.SetName("Renamed");
    eng::Object& copy = MonoPool::Allocate(a);
    EXPECT_EQ(copy.name(), "Spark") << "the key stays the name the pool first saw";
}

TEST_F(MonoPoolTest, TheLastParkedCopyIsHandedOutFirst) {
    eng::Object& spark = Template("Spark");
    eng::Object& a = MonoPool::Allocate(spark);
    eng::Object& b = MonoPool::Allocate(spark);
    MonoPool::Push(&a);
    MonoPool::Push(&b);
    EXPECT_EQ(&MonoPool::Allocate(spark), &b);
    EXPECT_EQ(&MonoPool::Allocate(spark), &a);
    // Both parked copies are out again by now, so this third call has nothing to reuse.
    EXPECT_NE(&MonoPool::Allocate(spark), &a) << "an empty stack makes a new copy";
}

// Foo was created directly in the scene and not by Allocate, so the pool has no stack for it and
// Push destroys it instead of parking it.
TEST_F(MonoPoolTest, AnObjectWithoutAKeyIsDestroyedAtTheEndOfTheFrame) {
    eng::Object& foo = scene.Create("Foo");
    const eng::ObjectRef ref(foo);
    MonoPool::Push(&foo);
    EXPECT_TRUE(ref) << "destroyed at the end of the frame, not at once";
    EndFrame();
    EXPECT_FALSE(ref);
    MonoPool::Push(nullptr); // ignored
}

TEST_F(MonoPoolTest, ExtentionFunPushParksLikeThePool) {
    eng::Object& spark = Template("Spark");
    eng::Object& copy = MonoPool::Allocate(spark);
    game::ExtentionFun::Push(&copy);
    EXPECT_EQ(copy.transform().position(), kParked);
    EXPECT_EQ(&MonoPool::Allocate(spark), &copy);
}

TEST_F(MonoPoolTest, ClearDestroysEverythingAndStartsOver) {
    eng::Object& spark = Template("Spark");
    eng::Object& parkedElsewhere = MonoPool::Allocate(spark, &scene.Create("holder").transform());
    // The references are taken before Clear because they can still be tested once their objects
    // are gone, which raw pointers cannot.
    const eng::ObjectRef parked(parkedElsewhere), oldRoot(MonoPool::pool());
    MonoPool::Push(&parkedElsewhere);
    MonoPool::Clear();
    EndFrame();
    EXPECT_FALSE(parked);
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(scene.Find("tempHit"), nullptr);

    eng::Object& fresh = MonoPool::Allocate(spark);
    ASSERT_NE(MonoPool::pool(), nullptr);
    // Compares references and not addresses, since the new root could be given the memory of the
    // old one.
    EXPECT_FALSE(oldRoot == eng::ObjectRef(MonoPool::pool()));
    EXPECT_EQ(fresh.transform().parent(), &MonoPool::pool()->transform());
}

// The stack still has an entry for the copy when the scene destroys it, so Allocate has to pass
// over dead entries. The checks use name and parent because a new object may reuse the freed
// address.
TEST_F(MonoPoolTest, ACopyTheSceneDestroyedWhileParkedIsNotHandedOut) {
    eng::Object& spark = Template("Spark");
    eng::Object& a = MonoPool::Allocate(spark, &scene.Create("holder").transform());
    MonoPool::Push(&a);
    scene.DestroyImmediate(a);
    eng::Object& b = MonoPool::Allocate(spark);
    EXPECT_EQ(b.name(), "Spark");
    EXPECT_EQ(b.transform().parent(), &MonoPool::pool()->transform());
}

TEST(MonoPoolSceneTest, ANewSceneStartsWithAnEmptyPool) {
    // Held by pointer so that the first runtime can end before the second begins; spark dangles
    // after the reset and must not be used again.
    auto first = std::make_unique<eng::Runtime>();
    eng::Object& spark = first->scene().Create("Spark", &first->scene().templateRoot().transform());
    MonoPool::Push(&MonoPool::Allocate(spark));
    first.reset(); // the pool must forget the copies of a scene that went away

    eng::Runtime second;
    EXPECT_EQ(MonoPool::pool(), nullptr);
    eng::Object& tmpl = second.scene().Create("Spark", &second.scene().templateRoot().transform());
    eng::Object& copy = MonoPool::Allocate(tmpl);
    EXPECT_EQ(&copy.scene(), &second.scene());
    // A position other than the parking one shows that the copy is new and not left over from the
    // first runtime.
    EXPECT_NE(copy.transform().position(), kParked);
}

// Allocate follows the template's scene, while pool() answers for the current runtime, so the two
// can disagree when several runtimes are alive.
TEST(MonoPoolSceneTest, EachRuntimeKeepsItsOwnPoolWhicheverIsCurrent) {
    eng::Runtime first;
    eng::Object& spark = first.scene().Create("Spark", &first.scene().templateRoot().transform());
    eng::Runtime second; // the current runtime from now on
    eng::Object& copy = MonoPool::Allocate(spark);
    EXPECT_EQ(&copy.scene(), &first.scene()) << "the template's scene holds the copy and the root";
    EXPECT_NE(first.scene().Find("pool"), nullptr);
    EXPECT_EQ(MonoPool::pool(), nullptr) << "the current runtime has none";
    MonoPool::Push(&copy);
    eng::Object& other = second.scene().Create("Spark", &second.scene().templateRoot().transform());
    EXPECT_NE(&MonoPool::Allocate(other), &copy) << "a parked copy stays with its own runtime";
}

} // namespace
