// Trigger contacts as behaviours see them: through the physics system, on scene objects that are
// enabled, disabled and destroyed around the frame's contact step and inside its callbacks.
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Vec3;

// Notes each contact as "<self>><other>" and then runs `react`, if set.
struct Listener : eng::Behaviour, eng::TriggerHandler {
    std::vector<std::string>* journal = nullptr;
    std::function<void(eng::TriggerVolume& other)> react;
    void OnTriggerEnter(eng::TriggerVolume& other) override {
        journal->push_back(object().name() + ">" + other.object().name());
        if (react) react(other);
    }
};

struct TriggerDeliveryTest : ::testing::Test {
    eng::Runtime rt;
    eng::PhysicsSystem physics;
    std::vector<std::string> journal;

    TriggerDeliveryTest() { eng::PhysicsSystem::Install(rt, physics); }

    // A unit box volume with a listener, at `x` on the x axis.
    eng::Object& Add(const char* name, float x) {
        eng::Object& o = rt.scene().Create(name);
        o.transform().SetPosition(Vec3(x, 0, 0));
        o.AddComponent<eng::TriggerVolume>();
        o.AddComponent<Listener>().journal = &journal;
        return o;
    }
    static eng::TriggerVolume& Volume(eng::Object& o) { return *o.GetComponent<eng::TriggerVolume>(); }
    static Listener& ListenerOf(eng::Object& o) { return *o.GetComponent<Listener>(); }
    void Frame() { rt.Frame(1 / 60.f); }
};

TEST_F(TriggerDeliveryTest, BothSidesHearOfAContactOnceWhileItLasts) {
    Add("a", 0.0f);
    Add("b", 0.5f);
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a>b", "b>a"}));
}

TEST_F(TriggerDeliveryTest, TheOtherSideHearsOfItWhenTheFirstTurnsItselfOffInItsCallback) {
    eng::Object& a = Add("a", 0.0f);
    Add("b", 0.5f);
    ListenerOf(a).react = [&a](eng::TriggerVolume&) { Volume(a).SetEnabled(false); };
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a>b", "b>a"}));
}

TEST_F(TriggerDeliveryTest, AnObjectDestroyedInACallbackHearsNoMore) {
    eng::Object& a = Add("a", 0.0f);
    eng::Object& b = Add("b", 0.5f);
    ListenerOf(a).react = [&b](eng::TriggerVolume&) { b.scene().DestroyImmediate(b); };
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a>b"}));
}

// Volumes that are switched off, or destroyed, after they were switched on and before the contact
// step took them in are never added; one switched off and on again is added once.
TEST_F(TriggerDeliveryTest, VolumesLeavingBeforeTheStepAreNotAdded) {
    Add("a", 0.0f);
    eng::Object& off = Add("off", 0.5f);
    eng::Object& gone = Add("gone", -0.5f);
    eng::Object& again = Add("again", 0.25f);
    Volume(off).SetEnabled(false);
    gone.scene().DestroyImmediate(gone);
    Volume(again).SetEnabled(false);
    Volume(again).SetEnabled(true);
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a>again", "again>a"}));
    EXPECT_EQ(physics.world().VolumeCount(), 2u);
}

TEST_F(TriggerDeliveryTest, ReEnablingWhileOverlappingBeginsTheContactAgain) {
    Add("a", 0.0f);
    eng::Object& b = Add("b", 0.5f);
    Frame();
    Volume(b).SetEnabled(false);
    Frame();
    journal.clear();
    Volume(b).SetEnabled(true);
    Frame();
    std::sort(journal.begin(), journal.end()); // which side hears first is not promised
    EXPECT_EQ(journal, (std::vector<std::string>{"a>b", "b>a"}));
}

} // namespace

// A callback that places a volume anew (a reset sending it back to its start) voids the contacts
// the step found for it: they were met where it no longer is. Where it is placed, it meets what
// is there at the next step.
TEST_F(TriggerDeliveryTest, AVolumePlacedByACallbackTakesNoneOfItsFoundContactsAlong) {
    eng::Object& a = Add("a", 0.0f);
    Add("b", 0.5f);
    Add("c", -0.6f);
    Add("far", 100.0f);
    bool placed = false;
    auto place = [&](eng::TriggerVolume&) {
        if (placed) return;
        placed = true;
        a.transform().SetPosition(Vec3(100.0f, 0, 0));
        physics.Teleport(a);
    };
    for (const char* name : {"a", "b", "c"})
        ListenerOf(*rt.scene().Find(name)).react = place;
    Frame();
    ASSERT_EQ(journal.size(), 1u) << "only the contact that placed it was delivered";
    Frame();
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "far>a"), journal.end());
}
