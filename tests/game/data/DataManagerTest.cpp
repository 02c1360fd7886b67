/*
 * Drives the game-data singleton through a memory settings store and compares the stored keys with
 * what the manager reports. Levels are read when DataManager::Instance() first creates the
 * manager, so a test seeds the store first and then asks for the instance; DataManager::Clear()
 * drops the manager between cases while the store keeps its keys. Changes go in through Set and
 * come back out as stored numbers, level events and the list of parts on sale. The last test
 * leaves the manager out and exercises SaveCtr directly.
 */
#include "game/data/DataManager.h"

#include "DataWorld.h"
#include "engine/core/Log.h"
#include "game/data/SaveCtr.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace game {
// Reaches the private factories to check the stored encodings of each kind of value.
struct DataManagerTestAccess {
    static FloatProperty Float(std::string key, float def) {
        return DataManager::BuildSavFloatProperty(key, def);
    }
    static BindableProperty<bool> Bool(std::string key) { return DataManager::BuildBoolProperty(key); }
    static BindableProperty<PartType> Enum(std::string key, PartType def) {
        return DataManager::BuildEnumProperty(key, def);
    }
    static DicIntIntProperty Dic(std::string key) { return DataManager::BuildSavDicIntIntProperty(key); }
};
} // namespace game

namespace {

using game::DataManager;
using game::PartType;
using game::TokenType;

struct DataManagerTest : ::testing::Test {
    datatest::DataWorld w;

    // An empty optional means the key was never written, which keeps a missing key apart from a
    // stored 0.
    std::optional<std::int32_t> Stored(const char* key) const { return w.store.GetInt(key); }
    // Creates the manager if there is none yet, so seed the store before calling this. The list is
    // copied, so a later Set does not alter a result already taken.
    std::vector<PartType> OnSale() { return DataManager::Instance()->notMaxLvParts; }
};

// The order matters: the random draw test uses this list as its table from index to part.
const std::vector<PartType> kAllParts{PartType::DaoPian, PartType::ZhiJia, PartType::LunTai,
                                      PartType::TuiJinQi, PartType::YinQing};

TEST_F(DataManagerTest, AFreshStoreGetsItsKeysWhenFirstRead) {
    DataManager* dm = DataManager::Instance();
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        EXPECT_EQ(Stored(key), 0) << key;
    EXPECT_EQ(w.store.All().size(), 5u) << "only the levels are read at creation";
    EXPECT_EQ(OnSale(), kAllParts);

    // Reading buyTimes is what writes its default of 1; the count of five keys just above shows it
    // was absent until now.
    EXPECT_EQ(dm->buyTimes.value(), 1);
    EXPECT_EQ(Stored("buyTimes"), 1);
    EXPECT_FALSE(w.store.Has("Money"));
    EXPECT_EQ(dm->TokenSav.GetSav(TokenType::Money).value(), 0);
    EXPECT_EQ(Stored("Money"), 0) << "the balance lives under the bare member name";
    // Comparing addresses shows that repeated lookups hand out one shared property, so a listener
    // added through one lookup is seen through the next.
    EXPECT_EQ(&dm->TokenSav.GetSav(TokenType::Money), &dm->TokenSav.GetSav(TokenType::Money));
    EXPECT_EQ(dm->save.get(), game::SaveCtr::Instance());
}

TEST_F(DataManagerTest, AStoredHighestLevelIsNeverOnSaleAndGetsNoListener) {
    w.store.SetInt("lunzi", 4);
    DataManager* dm = DataManager::Instance();
    EXPECT_EQ(OnSale(), (std::vector<PartType>{PartType::DaoPian, PartType::ZhiJia, PartType::TuiJinQi,
                                               PartType::YinQing}));
    // The manager listens only where a level can still rise: the stored 4 leaves lunTaiLv with no
    // listener, while zhiJiaLv, starting from 0, has one.
    EXPECT_EQ(dm->lunTaiLv.OnValueChanged.Count(), 0u);
    EXPECT_EQ(dm->zhiJiaLv.OnValueChanged.Count(), 1u);
}

TEST_F(DataManagerTest, ReachingTheHighestLevelTakesThePartOffSale) {
    struct Case {
        std::int32_t from, to;
        bool removed;
    };
    for (const Case c : {Case{3, 4, true}, Case{1, 2, false}, Case{2, 3, false}}) {
        // Without Clear the manager of the previous case would live on with its old level, and the
        // value written to the store next would not be read.
        game::DataManager::Clear();
        w.store.SetInt("zhijia", c.from);
        DataManager::Instance()->Set(PartType::ZhiJia, c.to);
        const auto list = OnSale();
        const bool present = std::find(list.begin(), list.end(), PartType::ZhiJia) != list.end();
        // For 3 -> 4 the part must be gone and four remain; for 1 -> 2 and 2 -> 3 it stays among
        // the five.
        EXPECT_EQ(present, !c.removed) << c.from << " -> " << c.to;
        EXPECT_EQ(list.size(), c.removed ? 4u : 5u);
    }
}

TEST_F(DataManagerTest, SetRaisesEachLevelEventTwiceAndNoneChangesNothing) {
    w.store.SetInt("daopian", 1);
    DataManager* dm = DataManager::Instance();
    std::vector<std::int32_t> values;
    int triggers = 0;
    dm->daoPianLv.OnValueChanged.Add([&](std::int32_t v) { values.push_back(v); });
    dm->daoPianLv.OnValueChangedTrigger.Add([&] { ++triggers; });
    // Counting the keys catches a stray entry that Set(None) might create, which the level events
    // alone would not show.
    const auto before = w.store.All().size();

    dm->Set(PartType::None, 3);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(w.store.All().size(), before);

    dm->Set(PartType::DaoPian, 2);
    EXPECT_EQ(Stored("daopian"), 2);
    // One Set to 2 reaches listeners twice with the same value, so a listener must tolerate a
    // repeat and not count calls as level steps.
    EXPECT_EQ(values, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(triggers, 2);
}

TEST_F(DataManagerTest, LevelLookupsRejectNoneAndUndeclaredTypes) {
    DataManager* dm = DataManager::Instance();
    eng::LogCapture log;
    EXPECT_EQ(dm->GetPartLvSav(PartType::None), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, " GetPartLvSav None"), 1);
    EXPECT_EQ(dm->GetPartLvSav(PartType::YinQing), &dm->yinQingLv);

    const auto bad = static_cast<PartType>(9);
    // The unary plus turns each captureless lambda into a plain function pointer. Two lambdas have
    // two different types, and the braced list needs a single element type.
    for (auto call : {+[](DataManager&d, PartType t) { d.GetPartLvSav(t); },
                      +[](DataManager&d, PartType t) { d.Set(t, 1); }}) {
        try {
            call(*dm, bad);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "partType: 9 is not a PartType");
        }
    }
}

TEST_F(DataManagerTest, UpgradeAndHighestLevelRules) {
    // The stored tyre level 2 is the one the slots are compared with: 1 and 2 do not upgrade, 3
    // does, so the slot's level must be strictly higher.
    w.store.SetInt("lunzi", 2);
    DataManager* dm = DataManager::Instance();
    struct Case {
        game::ItemPanelData slot;
        bool upgrades;
    };
    for (const Case& c : {Case{{PartType::LunTai, 1}, false}, Case{{PartType::LunTai, 2}, false},
                          Case{{PartType::LunTai, 3}, true}, Case{{PartType::None, -1}, false}})
        EXPECT_EQ(dm->CanUpgrade(c.slot), c.upgrades) << c.slot.lv;

    // This form judges the level passed in, with 4 as the highest; the form without a level looks
    // at the part's current one, which is why it changes its answer after Set.
    EXPECT_FALSE(DataManager::CheckMaxLv(PartType::DaoPian, 3));
    EXPECT_TRUE(DataManager::CheckMaxLv(PartType::DaoPian, 4));
    EXPECT_FALSE(dm->CheckMaxLv(PartType::LunTai));
    dm->Set(PartType::LunTai, 4);
    EXPECT_TRUE(dm->CheckMaxLv(PartType::LunTai));
}

TEST_F(DataManagerTest, RandomPartTypeDrawsFromWhatIsOnSale) {
    // No entries: None and no log line.
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        w.store.SetInt(key, 4);
    {
        // Capturing starts before Instance(), so a line logged while the manager is created would
        // fail the test too.
        eng::LogCapture log;
        EXPECT_EQ(DataManager::Instance()->RandomPatType(), PartType::None);
        EXPECT_TRUE(log.Lines().empty());
    }
    // One entry: always that one, even when the draw hits the top of the closed range.
    game::DataManager::Clear();
    // The other four keys still hold 4 in the store after Clear, which leaves this part alone on
    // sale.
    w.store.SetInt("tuijinqi", 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(DataManager::Instance()->RandomPatType(), PartType::TuiJinQi);

    // Several: the draw's floor picks the entry, and the log shows the draw in its shortest form.
    game::DataManager::Clear();
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        w.store.SetInt(key, 0);
    DataManager* dm = DataManager::Instance();
    std::set<PartType> seen;
    // Seeding twice with the same value lets the test make the draw first and have the manager
    // repeat it. This holds as long as RandomPatType starts with the same Range call, from 0 to
    // the number of entries.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        w.rt.random().Seed(seed);
        const float r = w.rt.random().Range(0.0f, 5.0f);
        w.rt.random().Seed(seed);
        eng::LogCapture log;
        const PartType got = dm->RandomPatType();
        // A draw of 2.7 gives index 2, LunTai. The range is closed, so 5.0 can come up, and its
        // floor would lie one past the end; the minimum holds it at 4.
        const auto index = std::min(static_cast<size_t>(std::floor(r)), size_t{4});
        EXPECT_EQ(got, kAllParts[index]);
        char text[32];
        // to_chars writes no terminating zero, so the string is built from the two pointers.
        const auto end = std::to_chars(text, text + sizeof text, r).ptr;
        EXPECT_EQ(log.Count(eng::LogLevel::Info, "randorm " + std::string(text, end)), 1);
        seen.insert(got);
    }
    // Sixty seeds are enough to reach all five parts, so no entry is shut out by the rounding.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(DataManagerTest, ForEachEnumsWalksEveryMemberInOrder) {
    std::vector<PartType> parts;
    // None is walked as well, so a caller that wants real parts has to skip it.
    DataManager::ForEachEnums<PartType>([&](PartType t) { parts.push_back(t); });
    EXPECT_EQ(parts, (std::vector<PartType>{PartType::None, PartType::DaoPian, PartType::ZhiJia,
                                            PartType::LunTai, PartType::TuiJinQi, PartType::YinQing}));
    std::vector<TokenType> tokens;
    DataManager::ForEachEnums<TokenType>([&](TokenType t) { tokens.push_back(t); });
    EXPECT_EQ(tokens, (std::vector<TokenType>{TokenType::None, TokenType::Money, TokenType::Diamond}));
}

TEST_F(DataManagerTest, EachKindOfValueHasItsStoredForm) {
    using Access = game::DataManagerTestAccess;
    auto f = Access::Float("f", 1.5f);
    EXPECT_FLOAT_EQ(f.value(), 1.5f);
    EXPECT_EQ(w.store.GetFloat("f"), 1.5f);

    auto b = Access::Bool("b");
    EXPECT_FALSE(b.value());
    EXPECT_EQ(w.store.GetInt("b"), 0);
    b.Set(true);
    EXPECT_EQ(w.store.GetInt("b"), 1);
    w.store.SetInt("b2", 2);
    EXPECT_FALSE(Access::Bool("b2").value()) << "true only for a stored 1";

    auto e = Access::Enum("e", PartType::ZhiJia);
    EXPECT_EQ(e.value(), PartType::ZhiJia);
    e.Set(PartType::YinQing);
    // Enums are stored by number: with None at 0, YinQing is 5. Reordering the members would
    // change the meaning of existing saves.
    EXPECT_EQ(w.store.GetInt("e"), 5);

    auto d = Access::Dic("d");
    d.AddValue(3, 5);
    EXPECT_EQ(d.TotalValue(), 5);
    // JSON object keys are text, so the integer key 3 is stored as "3" while its value stays a
    // number.
    EXPECT_EQ(w.store.GetText("d"), R"({"3":5})");
}

TEST(SaveCtrTest, ReadsDefaultsAndNeedsASettingsStore) {
    eng::Runtime rt;
    // A bare runtime is used because DataWorld registers a store in its constructor. Getting the
    // singleton works without one; the read is what throws.
    EXPECT_THROW(game::SaveCtr::Instance()->Get("x"), std::runtime_error);
    eng::MemorySettingsStore store;
    rt.SetService<eng::SettingsStore>(&store);
    game::SaveCtr* s = game::SaveCtr::Instance();
    EXPECT_EQ(s->Get("x", 7), 7);
    EXPECT_EQ(s->GetFloat("x"), 0.0f);
    EXPECT_EQ(s->GetString("x"), "");
    // Three reads with defaults have left no key behind, unlike the manager's properties, which
    // write their default into the store.
    EXPECT_FALSE(s->Exit("x"));
    s->Set("x", 2.5f);
    s->Set("t", "text");
    EXPECT_EQ(s->GetFloat("x"), 2.5f);
    EXPECT_EQ(s->GetString("t"), "text");
    EXPECT_TRUE(s->Exit("t"));
}

} // namespace
