// The goals' rules: the goal at each place of the list with its repeats, how moves count, the
// words, and the checks of the designer's list.
#include "game/data/GoalRules.h"

#include "engine/assets/AssetStore.h"
#include "game/data/Words.h"
#include "tests/common/SourceTree.h"

#include <gtest/gtest.h>

namespace {

using game::Goal;
using game::GoalConfig;
using game::GoalData;
using game::GoalEvent;
using game::GoalKind;
using game::PartType;

// Repeating starts at index 1, so "buy2" is played once and the other two form the repeating tail.
// The growth of 1.5 gives whole numbers for the first rounds of targets and rewards.
GoalConfig ThreeGoals() {
    GoalConfig c;
    c.goals = {GoalData{"buy2", GoalKind::Buy, PartType::None, 2, 30},
               GoalData{"merge4", GoalKind::Merge, PartType::None, 4, 100},
               GoalData{"earn1k", GoalKind::Earn, PartType::None, 1000, 150}};
    c.repeatFrom = 1;
    c.repeatGrowth = 1.5f;
    return c;
}

TEST(GoalAt, PlaysTheListThenRepeatsItsTailGrowing) {
    // Past the list, the distance from its end picks the goal and the round. Index 5 is 2 past the
    // end with a tail of 2, so it is "merge4" in its second repeat: 4 * 2.25 = 9, reward 225, and
    // the suffix is one more than the repeat, "-3". Index 201 is repeat 100, where the growth far
    // exceeds 32 bits and both numbers are held at the maximum.
    const GoalConfig c = ThreeGoals();
    const struct Case {
        std::int32_t index;
        Goal goal;
    } cases[] = {
        {0, {"buy2", GoalKind::Buy, PartType::None, 2, 30}},
        {2, {"earn1k", GoalKind::Earn, PartType::None, 1000, 150}},
        {3, {"merge4-2", GoalKind::Merge, PartType::None, 6, 150}}, // first repeat: × 1.5
        {4, {"earn1k-2", GoalKind::Earn, PartType::None, 1500, 225}},
        {5, {"merge4-3", GoalKind::Merge, PartType::None, 9, 225}},                   // second: × 2.25
        {201, {"merge4-101", GoalKind::Merge, PartType::None, INT32_MAX, INT32_MAX}}, // held at 32 bits
    };
    for (const Case& k : cases) {
        const std::optional<Goal> g = game::GoalAt(c, k.index);
        // Stops here when there is no goal, because the next line dereferences the optional.
        ASSERT_TRUE(g) << k.index;
        EXPECT_EQ(*g, k.goal) << k.index;
    }
    EXPECT_FALSE(game::GoalAt(c, -1));
    EXPECT_FALSE(game::GoalAt(GoalConfig{}, 0)) << "no list, no goal";
}

TEST(GoalAdvance, CountsOnlyItsOwnMovesAndStopsAtTheTarget) {
    // The five goals cover the ways of counting: one per move, by amount, for one part, for
    // whichever part, and by level reached. PartType::None in a goal means that the part does not
    // matter.
    const Goal buy{"b", GoalKind::Buy, PartType::None, 3, 0};
    const Goal earn{"e", GoalKind::Earn, PartType::None, 100, 0};
    const Goal bracket{"u", GoalKind::Upgrade, PartType::ZhiJia, 2, 0};
    const Goal anyMerge{"m", GoalKind::Merge, PartType::None, 5, 0};
    const Goal blade2{"l", GoalKind::Level, PartType::DaoPian, 2, 0};
    // The number in an event means different things. Earnings add it, 40 + 45 = 85, and stop at
    // the target. The bracket's upgrade carries 3 but counts as one, 0 to 1. A level goal takes
    // the number as the new progress, capped at the target and kept from falling: 4 becomes 2, and
    // a 1 after 2 leaves 2.
    const struct Case {
        const char* what;
        Goal goal;
        std::int32_t before;
        GoalEvent event;
        std::int32_t after;
    } cases[] = {
        {"a purchase counts one", buy, 1, {GoalKind::Buy, PartType::None, 1}, 2},
        {"not past the target", buy, 3, {GoalKind::Buy, PartType::None, 1}, 3},
        {"a merge is no purchase", buy, 1, {GoalKind::Merge, PartType::LunTai, 2}, 1},
        {"earnings count their amount", earn, 40, {GoalKind::Earn, PartType::None, 45}, 85},
        {"earnings stop at the target", earn, 90, {GoalKind::Earn, PartType::None, 45}, 100},
        {"no negative earnings", earn, 40, {GoalKind::Earn, PartType::None, -5}, 40},
        {"the bracket's upgrade", bracket, 0, {GoalKind::Upgrade, PartType::ZhiJia, 3}, 1},
        {"another part's upgrade", bracket, 0, {GoalKind::Upgrade, PartType::LunTai, 3}, 0},
        {"any part's merge", anyMerge, 4, {GoalKind::Merge, PartType::YinQing, 2}, 5},
        {"the blade's level", blade2, 0, {GoalKind::Upgrade, PartType::DaoPian, 1}, 1},
        {"a level never goes back", blade2, 2, {GoalKind::Upgrade, PartType::DaoPian, 1}, 2},
        {"a level past the target", blade2, 1, {GoalKind::Upgrade, PartType::DaoPian, 4}, 2},
        {"another part's level", blade2, 0, {GoalKind::Upgrade, PartType::ZhiJia, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::Advance(c.goal, c.before, c.event), c.after) << c.what;
}

TEST(GoalStart, ALevelGoalStartsAtTheLevelTheOthersAtZero) {
    // Indexed by the part's number, with slot 0 for None: the blade is at 3 and the bracket at 1.
    game::PartLevels levels{0, 3, 1, 0, 0, 0};
    // The blade is already past the target of 2, so progress starts at 2 and the goal is met from
    // the outset.
    EXPECT_EQ(game::StartProgress({"l", GoalKind::Level, PartType::DaoPian, 2, 0}, levels), 2);
    EXPECT_EQ(game::StartProgress({"l", GoalKind::Level, PartType::ZhiJia, 2, 0}, levels), 1);
    EXPECT_EQ(game::StartProgress({"b", GoalKind::Buy, PartType::None, 2, 0}, levels), 0);
}

TEST(GoalText, SaysWhatToDo) {
    // A count of 1 has its own wording without a number. An upgrade goal for a named part keeps
    // one wording whatever its target, while one for no particular part switches to "Make 3
    // upgrades". Large numbers keep three digits and round up: 25401 becomes 25.5K, not 25.4K.
    const struct Case {
        Goal goal;
        const char* text;
    } cases[] = {
        {{"", GoalKind::Buy, PartType::None, 1, 0}, "Buy a part"},
        {{"", GoalKind::Buy, PartType::None, 3, 0}, "Buy 3 parts"},
        {{"", GoalKind::Merge, PartType::None, 5, 0}, "Merge 5 parts"},
        {{"", GoalKind::Merge, PartType::LunTai, 1, 0}, "Merge a tyre"},
        {{"", GoalKind::Earn, PartType::None, 10000, 0}, "Earn 10K$"},
        {{"", GoalKind::Earn, PartType::None, 999, 0}, "Earn 999$"},
        // A grown target in the short form, rounded up: never less than the goal needs.
        {{"", GoalKind::Earn, PartType::None, 25401, 0}, "Earn 25.5K$"},
        {{"", GoalKind::Buy, PartType::None, 1234, 0}, "Buy 1.24K parts"},
        {{"", GoalKind::Upgrade, PartType::ZhiJia, 1, 0}, "Upgrade the bracket"},
        {{"", GoalKind::Upgrade, PartType::None, 1, 0}, "Upgrade a part"},
        {{"", GoalKind::Upgrade, PartType::None, 3, 0}, "Make 3 upgrades"},
        {{"", GoalKind::Upgrade, PartType::YinQing, 2, 0}, "Upgrade the engine"}, // the bar shows 0/2
        {{"", GoalKind::Level, PartType::DaoPian, 2, 0}, "Blade to level 2"},
        {{"", GoalKind::Merge, PartType::YinQing, 1, 0}, "Merge an engine"},
        {{"", GoalKind::Level, PartType::LunTai, 3, 0}, "Tyre to level 3"},
    };
    // The table comes from the game's own assets, so rewording one of these English texts means
    // changing the expectation here as well.
    const game::StringTable english =
        game::ReadStringTable(eng::AssetStore(mf::test::SourceAssetsDir()), "en");
    for (const Case& c : cases) {
        // The rules yield a key and a number, not finished text, which leaves the wording to the
        // string table of the language.
        const game::GoalWords said = game::GoalWordsOf(c.goal);
        const std::string* text = english.Find(said.key);
        ASSERT_NE(text, nullptr) << said.key;
        const game::TextValue n[] = {{"n", said.n}};
        EXPECT_EQ(game::FillPlaceholders(*text, n), c.text);
    }
}

TEST(GoalConfigCheck, RefusesAListThatCannotBePlayed) {
    // Each spoil function breaks one thing in an otherwise valid list, so the field named in the
    // error can only come from that change. Indices run from 0 to 2, which makes repeatFrom 3 the
    // first value outside.
    const struct Case {
        const char* what;
        void (*spoil)(GoalConfig&);
        const char* field;
    } cases[] = {
        {"repeat past the end", [](GoalConfig& c) { c.repeatFrom = 3; }, "repeatFrom"},
        {"shrinking repeats", [](GoalConfig& c) { c.repeatGrowth = 0.5f; }, "repeatGrowth"},
        {"a target of 0", [](GoalConfig& c) { c.goals[0].target = 0; }, "goals[0].target"},
        {"a negative reward", [](GoalConfig& c) { c.goals[1].reward = -1; }, "goals[1].reward"},
        {"a level goal without a part",
         [](GoalConfig& c) {
             // Index 0 lies before repeatFrom, so the rule against repeating level goals does not
             // apply and the missing part is what gets reported.
             c.goals[0] = GoalData{"l", GoalKind::Level, PartType::None, 2, 0};
         },
         "goals[0].partType"},
        {"a repeating level goal",
         [](GoalConfig& c) {
             // This goal names a part and would be valid at index 0; it is refused because index 2
             // belongs to the repeating tail.
             c.goals[2] = GoalData{"l", GoalKind::Level, PartType::DaoPian, 2, 0};
         },
         "goals[2].kind"},
    };
    EXPECT_NO_THROW(ThreeGoals().Validate("cfg"));
    EXPECT_NO_THROW(GoalConfig{}.Validate("cfg")) << "no goals at all is a game without goals";
    for (const Case& c : cases) {
        // Starts from a fresh list, so earlier damage does not add a second error.
        GoalConfig config = ThreeGoals();
        c.spoil(config);
        try {
            config.Validate("cfg");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            // The text passed to Validate becomes the prefix of the field's path, so the check
            // looks for "cfg." followed by the field, for example "cfg.goals[0].target".
            EXPECT_NE(std::string(e.what()).find(std::string("cfg.") + c.field), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

} // namespace
