// The state a runtime owns for code that reaches it by type: one object per type and runtime,
// made on first use, destroyed with the runtime after its scene and the last made first.
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gone; // what was destroyed, in order

struct Counter {
    int value = 0;
};
struct Named {
    std::string name = "first";
    ~Named() { gone.push_back("Named"); }
};
// Asks for another type while it is being made, as a singleton's set-up may.
struct Leaning {
    Counter& counter = eng::Runtime::Current()->Owned<Counter>();
    ~Leaning() {
        gone.push_back(eng::Runtime::Current()->FindOwned<Leaning>() ? "Leaning, still found" : "Leaning");
    }
};
// A scene object that reads the runtime's state as the scene goes.
struct Reader final : eng::Behaviour {
    ~Reader() override {
        gone.push_back(eng::Runtime::Current()->FindOwned<Named>() ? "Reader, state there" : "Reader");
    }
};

TEST(OwnedState, OneOfEachTypeMadeOnFirstUseAndFoundWithoutMaking) {
    eng::Runtime rt;
    EXPECT_EQ(rt.FindOwned<Counter>(), nullptr);
    rt.Owned<Counter>().value = 5;
    EXPECT_EQ(rt.Owned<Counter>().value, 5);
    EXPECT_EQ(rt.FindOwned<Counter>(), &rt.Owned<Counter>());
    EXPECT_EQ(rt.FindOwned<Named>(), nullptr) << "another type has a slot of its own";
    EXPECT_EQ(rt.Owned<Named>().name, "first");

    eng::Runtime other; // a runtime of its own starts with none
    EXPECT_EQ(other.FindOwned<Counter>(), nullptr);
    EXPECT_EQ(other.Owned<Counter>().value, 0);
    EXPECT_EQ(rt.Owned<Counter>().value, 5);
}

TEST(OwnedState, GoesWithTheRuntimeAfterTheSceneTheLastMadeFirst) {
    gone.clear();
    {
        eng::Runtime rt;
        rt.scene().Create("reader").AddComponent<Reader>();
        rt.Owned<Named>();
        Leaning& leaning = rt.Owned<Leaning>(); // makes a Counter first, while it is made
        EXPECT_EQ(&leaning.counter, rt.FindOwned<Counter>());
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"Reader, state there", "Leaning", "Named"}));

    eng::Runtime next;
    EXPECT_EQ(next.FindOwned<Named>(), nullptr) << "a new runtime starts clean";
}

} // namespace
