/*
 * Steps a runtime by hand and checks which callbacks a behaviour receives, in what order and in
 * which frame. A recording behaviour appends its calls to a journal owned by the fixture, and the
 * tests compare that journal with an expected list after creating, toggling or destroying objects.
 * The journal accumulates, so an expected list covers the calls since the fixture was built or the
 * journal was last cleared. Activation and immediate destruction report at once, while Start,
 * Update and deferred destruction need a frame to pass.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::Object;
using eng::Runtime;

// Records every lifecycle call as "<name>.<Callback>" in one shared journal.
class Recorder : public eng::Behaviour {
public:
    // While this is null, Note drops calls instead of queueing them, so anything before the
    // assignment is lost to the test.
    std::vector<std::string>* journal = nullptr;
    std::string label;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

struct LifecycleTest : ::testing::Test {
    Runtime rt;
    std::vector<std::string> journal;

    Recorder& Add(Object& o, std::string label) {
        // The journal is set before attaching would be ideal; attach to an inactive object first.
        const bool wasActive = o.activeSelf();
        // With the object inactive, AddComponent runs neither Awake nor OnEnable. Both come from
        // the SetActive call below, once journal and label are in place.
        o.SetActive(false);
        auto& r = o.AddComponent<Recorder>();
        r.journal = &journal;
        r.label = std::move(label);
        // Restores the object's own flag. Under an inactive parent even true wakes nothing yet,
        // which the "c" child below relies on.
        o.SetActive(wasActive);
        return r;
    }
    void Frame() { rt.Frame(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, AwakeEnableThenStartBeforeFirstUpdate) {
    Object& o = rt.scene().Create("a");
    Add(o, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    Object& parent = rt.scene().Create("parent");
    Object& child = rt.scene().Create("child", &parent.transform());
    parent.SetActive(false);
    Add(child, "c");
    Frame();
    EXPECT_TRUE(journal.empty()) << "inactive objects get no calls";
    parent.SetActive(true);
    // The child's own flag was true all along, so activating the parent is enough to deliver the
    // two calls, synchronously and without a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frame();
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake and Start are absent from the second activation: they come once per behaviour, while
    // OnEnable and OnDisable repeat with each switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                                 "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, StartOnlyWhileActiveAndDisabledBehaviourGetsNoUpdate) {
    Object& o = rt.scene().Create("a");
    Recorder& r = Add(o, "a");
    o.SetActive(false);
    Frame();
    // The frame ran while the object was inactive, so the pending Start is held back, not dropped.
    // It arrives in the last frame of this test.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    o.SetActive(true);
    // Disabling the behaviour on an active object gives the same OnDisable as deactivating the
    // object, and also keeps Start waiting.
    r.SetEnabled(false);
    Frame();
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable",
                                                 "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameKeepsChildrenUntilThen) {
    Object& parent = rt.scene().Create("parent");
    Object& child = rt.scene().Create("child", &parent.transform());
    Add(child, "c");
    Frame();
    // Drops Awake, OnEnable, Start and the first Update, so the final list shows just the frame of
    // the destruction.
    journal.clear();
    const eng::ObjectRef childRef(child);
    rt.scene().Destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    EXPECT_EQ(parent.transform().childCount(), 1u);
    Frame(); // updates still run in this frame, then the end-of-frame step destroys
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Update", "c.OnDisable", "c.OnDestroy"}));
}

// One behaviour destroys another object in the middle of the update pass. The victim has had its
// Start, because starts run before updates, but gets no Update, because the killer's turn comes
// first.
TEST_F(LifecycleTest, DestroyImmediateFromUpdateIsSafe) {
    struct Killer : eng::Behaviour {
        eng::ObjectRef victim;
        void Update() override {
            if (victim) scene().DestroyImmediate(*victim);
        }
    };
    Object& a = rt.scene().Create("a");
    Object& b = rt.scene().Create("b");
    // The killer is attached before the recorder on "b". The expected journal without "b.Update"
    // depends on the killer being updated first.
    a.AddComponent<Killer>().victim = b;
    Add(b, "b");
    const eng::ObjectRef bRef(b);
    Frame();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.OnDisable", "b.OnDestroy"}));
    Frame(); // nothing dangling in the update list
}

TEST_F(LifecycleTest, BehaviourFreedBeforeItsStartIsNeitherStartedNorTouched) {
    // Once before any frame, once from a stage after the starts of a frame, destroyed at its end.
    Object& early = rt.scene().Create("early");
    Add(early, "early");
    rt.scene().DestroyImmediate(early);
    bool made = false;
    // This work runs after the starts of its frame, so "late" is awake but still waiting for Start
    // when the end of the frame destroys it. The made flag keeps the second frame from creating
    // another one.
    rt.AddStageWork(eng::FrameStage::Tweens, [this, &made] {
        if (made) return;
        made = true;
        Object& late = rt.scene().Create("late");
        Add(late, "late");
        rt.scene().Destroy(late);
    });
    Frame();
    Frame();
    for (const std::string& call : journal)
        EXPECT_EQ(call.find(".Start"), std::string::npos) << call;
    // The last entry proves that "late" was really created and destroyed. Without it, the loop
    // above would also pass if the stage work had never run.
    EXPECT_EQ(journal.back(), "late.OnDestroy");
}

TEST_F(LifecycleTest, BehaviourAddedAtRunTimeStartsNextFrame) {
    struct Adder : eng::Behaviour {
        std::vector<std::string>* journal;
        void Update() override {
            if (done) return;
            done = true;
            auto& r = object().AddComponent<Recorder>();
            r.journal = journal;
            r.label = "late";
        }
        bool done = false;
    };
    Object& o = rt.scene().Create("o");
    o.AddComponent<Adder>().journal = &journal;
    Frame();
    Frame();
    // The first frame attaches the recorder during Update, and it gets neither Start nor Update in
    // that frame. The second frame delivers both, in that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update"}))
        << "journal is set after Awake/OnEnable already ran inside AddComponent";
}

TEST_F(LifecycleTest, FailureBoundaryLogsAndFrameGoesOn) {
    struct Faulty : eng::Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    Object& o = rt.scene().Create("Mower");
    auto& f = o.AddComponent<Faulty>();
    Add(rt.scene().Create("other"), "other");
    eng::LogCapture log;
    Frame();
    Frame();
    // Two updates in two frames: a behaviour that throws is not disabled and is called again in
    // the next frame.
    EXPECT_EQ(f.updates, 2);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains("Update on 'Mower' failed: boom"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other.Update"), 2);
}

TEST_F(LifecycleTest, HandlesBecomeEmptyWhenDestroyedAndSlotsAreNotConfused) {
    Object& a = rt.scene().Create("a");
    auto& rec = a.AddComponent<Recorder>();
    eng::ObjectRef ref(a);
    // Both kinds of handle are tested, one to the object and one to its component, since
    // destroying the object must empty the two alike.
    eng::Ref<Recorder> bref(&rec);
    rt.scene().DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(bref);
    Object& b = rt.scene().Create("b"); // reuses the slot with a new generation
    EXPECT_FALSE(ref);
    EXPECT_EQ(eng::ObjectRef(b).Get(), &b);
}

} // namespace
