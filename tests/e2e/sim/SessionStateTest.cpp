// What a session starts with: nothing of an earlier one. The singletons, the configuration and
// the live views belong to the session's runtime, so a second session (or a restart) makes its
// own and the teardown event holds one listener per singleton, not one more per session.
#include "apps/common/GameSession.h"
#include "apps/common/StateWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/foundation/MonoPool.h"
#include "game/run/GameManager.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/RefusalView.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(SessionState, EverySessionStartsCleanWithOneTeardownListenerPerSingleton) {
    mf::test::TestGame game;
    std::vector<size_t> listeners;
    for (int session = 1; session <= 5; ++session) {
        SCOPED_TRACE(session);
        if (session == 4)
            game.sim->session().Restart(); // as the settings panel's reset does
        else
            game.StartSession(game.Options());
        game.Do("run 2\nbuy");
        eng::Scene& scene = game.sim->session().runtime().scene();
        ASSERT_NE(game::HintCtr::Current(), nullptr);
        EXPECT_EQ(&game::HintCtr::Current()->scene(), &scene);
        ASSERT_NE(game::RefusalView::Current(), nullptr);
        EXPECT_EQ(&game::RefusalView::Current()->scene(), &scene);
        EXPECT_EQ(&game::GameManager::Instance()->scene(), &scene);
        EXPECT_EQ(game::MonoPool::pool(), nullptr) << "no pool root left from an earlier session";
        listeners.push_back(game::GameManager::DestroyEvent().Count());
    }
    // DataManager, SaveCtr and GameConfig: one each, in every session.
    EXPECT_EQ(listeners, std::vector<size_t>(5, 3));
}

// The browser builds a session a step a task, so a slow phone's page is never held for long: the
// session it gets plays as one built at once, frame for frame.
TEST(SessionState, ASessionStartedInStepsPlaysAsOneStartedAtOnce) {
    struct Played {
        int calls = 0; ///< ContinueStart calls until the session was whole
        std::string state;
    };
    const auto play = [](bool inSteps) {
        eng::MemorySettingsStore store;
        mf::test::TestGame game;
        game::SessionOptions options = game.Options();
        options.settings = &store;
        options.startInSteps = inSteps;
        const eng::Log::Cursor logFrom = eng::Log::End();
        game::GameSession session(options);
        Played played;
        for (bool whole = false; !whole; ++played.calls)
            whole = session.ContinueStart();
        EXPECT_TRUE(session.ContinueStart()) << "whole stays whole";
        for (int frame = 0; frame < 600; ++frame)
            session.Frame();
        played.state = game::StateWriter(session, logFrom).State().dump();
        return played;
    };
    const Played atOnce = play(false);
    const Played inSteps = play(true);
    EXPECT_EQ(atOnce.calls, 1) << "the constructor built it";
    EXPECT_GT(inSteps.calls, 2);
    EXPECT_EQ(inSteps.state, atOnce.state);
}

} // namespace
