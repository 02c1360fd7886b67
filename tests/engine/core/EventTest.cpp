/*
 * Checks the listener list of an event: call order, removal by id or key, and changes made while a
 * dispatch is running. Listeners leave marks in local variables, which the tests compare after one
 * or more calls to Invoke.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(EventTest, ListenersRunInSubscriptionOrderAndRemoveByIdOrKey) {
    eng::Event<int> e;
    std::vector<std::string> calls;
    int keyA = 0, keyB = 0;
    e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); }, &keyA);
    const auto idB = e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); }, &keyB);
    e.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_TRUE(e.Remove(idB));
    EXPECT_TRUE(e.Remove(&keyA));
    // Removal reports whether anything was found, so a second attempt with the same key returns
    // false.
    EXPECT_FALSE(e.Remove(&keyA));
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "c2"}));
}

TEST(EventTest, AddingAndRemovingDuringDispatchIsSafe) {
    eng::Event<> e;
    std::vector<std::string> calls;
    eng::ListenerId second = 0;
    e.Add([&] {
        calls.push_back("first");
        // The id is captured by reference because it is assigned only after this listener has been
        // added.
        e.Remove(second); // not called later in this dispatch
        e.Add([&] { calls.push_back("added"); });
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Invoke();
    e.Invoke();
    // A listener added during a dispatch waits for the next one, so the one added in the second
    // round never runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(EventTest, ARemovedListenerLetsGoOfWhatItCapturedAndStaysRemoved) {
    eng::Event<> e;
    auto held = std::make_shared<int>(0);
    int key = 0;
    const auto id = e.Add([held] { ++*held; }, &key);
    for (int i = 0; i < 10; ++i)
        e.Add([] {});      // enough others that removing one does not compact
    e.Add([held, &e, id] { // removes the first listener while the dispatch is past it
        ++*held;
        e.Remove(id);
    });
    e.Invoke();
    EXPECT_EQ(*held, 2);
    // Three owners existed, the local and two captures; removal drops one even though the dispatch
    // is still running.
    EXPECT_EQ(held.use_count(), 2) << "the removed listener's copy is released at once";
    EXPECT_FALSE(e.Remove(id));
    EXPECT_FALSE(e.Remove(&key));
    EXPECT_EQ(e.Count(), 11u);
    e.Invoke();
    // Only the second capturing listener still increments, so the count goes from 2 to 3.
    EXPECT_EQ(*held, 3);
}

TEST(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    eng::Event<> e;
    int after = 0;
    e.Add([] { throw std::runtime_error("bad listener"); });
    e.Add([&] { ++after; });
    eng::LogCapture log;
    e.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("bad listener"));
}

} // namespace
