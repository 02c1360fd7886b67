// What a session starts with: nothing of an earlier one. The singletons, the configuration and
// the live views belong to the session's runtime, so a second session (or a restart) makes its
// own and the teardown event holds one listener per singleton, not one more per session.
#include "engine/core/Runtime.h"
#include "game/foundation/MonoPool.h"
#include "game/run/GameManager.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/RefusalView.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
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

} // namespace
