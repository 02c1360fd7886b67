/*
 * Checks three ways of reaching a single shared object: one built on first read, a component found
 * in the scene, and a configuration loaded from a JSON asset. The instances belong to the current
 * eng::Runtime, so a runtime has to exist before a read, and a nested one hides the outer one's
 * instances until it ends. The built object and the configuration are also dropped by Clear and by
 * GameManager's DestroyEvent, after which the next read makes them anew. Several tests rely on the
 * order in which runtimes and log captures are created and destroyed.
 */
#include "DataWorld.h"
#include "engine/core/Log.h"
#include "game/foundation/MonoSingleBase.h"
#include "game/foundation/SingleBase.h"
#include "game/foundation/SoBase.h"
#include "game/run/GameManager.h"

#include <stdexcept>

namespace {

using datatest::DataWorld;

// ---- SingleBase ---------------------------------------------------------------------------------

struct Counted final : game::SingleBase<Counted> {
    // Instance creates the object itself, so a test cannot hand anything to the constructor. These
    // statics steer it and record what happened, and they outlive the object and the test.
    static inline int constructed = 0;
    static inline int inits = 0;
    static inline Counted* seenInInit = nullptr;
    static inline bool throwInCtor = false;
    static inline bool throwInInit = false;

protected:
    void Init() override {
        ++inits;
        // This read works because the object is stored before Init runs. If it were stored
        // afterwards, the read would find nothing and start building another object from inside
        // the first one's setup.
        seenInInit = Instance();
        if (throwInInit) throw std::runtime_error("init failed");
    }

private:
    // The constructor is private so that others cannot make a second object, which means the base
    // needs this friendship to build the one.
    friend class game::SingleBase<Counted>;
    Counted() {
        // Thrown before the count goes up, so constructed counts finished constructions.
        if (throwInCtor) throw std::runtime_error("ctor failed");
        ++constructed;
    }
};

struct SingleBaseTest : ::testing::Test {
    // The statics carry over from the test that ran before, so they are reset here for each test.
    SingleBaseTest() {
        Counted::constructed = Counted::inits = 0;
        Counted::seenInInit = nullptr;
        Counted::throwInCtor = Counted::throwInInit = false;
    }
    eng::Runtime rt; // keeps the instance
};

// Repeated reads must return the same address without running the constructor or Init again.
TEST_F(SingleBaseTest, FirstReadBuildsAndInitsOnceAndInitSeesTheObjectUnderConstruction) {
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::inits, 1);
    EXPECT_EQ(Counted::seenInInit, first) << "Instance read from Init returns the object being set up";
}

TEST_F(SingleBaseTest, ClearGivesAFreshObjectAndTheTeardownEventClearsToo) {
    const auto first = Counted::Shared(); // kept alive, so a new object cannot reuse its address
    Counted::Clear();
    const auto second = Counted::Shared();
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(Counted::inits, 2);

    // The event does the same work as Clear, so the read after it builds and sets up a third
    // object.
    game::GameManager::DestroyEvent().Invoke();
    EXPECT_NE(Counted::Instance(), second.get());
    EXPECT_EQ(Counted::inits, 3);
}

TEST_F(SingleBaseTest, EachRuntimeStartsWithoutAnInstanceAndOneTeardownListener) {
    for (int session = 1; session <= 5; ++session) {
        // Declared inside the loop, so it ends with each pass and the fixture's runtime becomes
        // current again.
        eng::Runtime next; // the current runtime while it lives, like a new session's
        EXPECT_EQ(game::GameManager::DestroyEvent().Count(), 0u) << "session " << session;
        Counted* first = Counted::Instance();
        Counted::Clear();
        // This second build within one runtime is the point where a second listener could be
        // added.
        EXPECT_NE(Counted::Instance(), nullptr);
        EXPECT_EQ(game::GameManager::DestroyEvent().Count(), 1u)
            << "session " << session << ": one listener however often the instance was made";
        EXPECT_NE(first, nullptr);
    }
    // Two builds in each of five sessions, one before and one after Clear, make 10.
    EXPECT_EQ(Counted::inits, 10);
    EXPECT_EQ(game::GameManager::DestroyEvent().Count(), 0u) << "the fixture's runtime made none";
    Counted::Instance();
    EXPECT_EQ(Counted::inits, 11) << "the fixture's runtime never had one";
}

// A plain TEST, since the fixture would supply a runtime. Clear has nothing to drop here and must
// stay quiet, while reads and the event need a runtime and throw.
TEST(SingleBaseWithoutRuntime, AnyReadIsALogicError) {
    EXPECT_THROW(Counted::Instance(), std::logic_error);
    EXPECT_NO_THROW(Counted::Clear());
    EXPECT_THROW(game::GameManager::DestroyEvent(), std::logic_error);
}

TEST_F(SingleBaseTest, AFailingConstructorStoresNothingAndAFailingInitKeepsTheObject) {
    Counted::throwInCtor = true;
    EXPECT_THROW(Counted::Instance(), std::runtime_error);
    Counted::throwInCtor = false;
    // From here the constructor succeeds and Init throws after recording the object. The failed
    // read therefore leaves the object stored. The last read returns it although throwInInit is
    // still set, which shows that Init is not tried again, and both counters stay at 1.
    Counted::throwInInit = true;
    EXPECT_THROW(Counted::Instance(), std::runtime_error); // the retry builds one
    Counted* kept = Counted::seenInInit;
    EXPECT_EQ(Counted::Instance(), kept) << "stored before Init, so no second build";
    EXPECT_EQ(Counted::inits, 1);
    EXPECT_EQ(Counted::constructed, 1);
}

// ---- MonoSingleBase -----------------------------------------------------------------------------

struct PlayerCtr final : game::MonoSingleBase<PlayerCtr> {
    // The name appears in the error logged when no instance is found, and the tests below search
    // for that text.
    static constexpr const char* kClassName = "PlayerCtr";
    int onAwakes = 0;

protected:
    void OnAwake() override { ++onAwakes; }
};

// Reads the instance while the scene is waking, before the PlayerCtr below it has been woken.
struct EarlyCaller final : eng::Behaviour {
    PlayerCtr* seen = nullptr;
    // Starting at -1 keeps "no object seen" apart from 0, which would mean an object that was
    // found before its OnAwake had run.
    int onAwakesSeen = -1;

protected:
    void Awake() override {
        seen = PlayerCtr::Instance();
        // The count is copied at this moment, because by the time the test looks, the normal
        // wake-up has passed as well.
        onAwakesSeen = seen ? seen->onAwakes : -1;
    }
};

TEST(MonoSingleBaseTest, TheLastCreatedObjectIsTheInstanceAndEachSetsUpOnce) {
    eng::Runtime rt;
    auto& a = rt.scene().Create("a").AddComponent<PlayerCtr>();
    auto& b = rt.scene().Create("b").AddComponent<PlayerCtr>();
    EXPECT_EQ(PlayerCtr::Instance(), &b);
    EXPECT_EQ(a.onAwakes, 1);
    EXPECT_EQ(b.onAwakes, 1);
    // A frame gives later lifecycle steps the chance to run; they must neither repeat OnAwake nor
    // change which object is the instance.
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(PlayerCtr::Instance(), &b);
    EXPECT_EQ(b.onAwakes, 1);
}

TEST(MonoSingleBaseTest, AReadBeforeTheWakeUpSetsTheObjectUpThenAndTheWakeUpDoesNotRepeatIt) {
    eng::Runtime rt;
    // Detached objects do not wake while the tree is put together. The caller is attached before
    // the player, so when GoLive wakes the tree, the caller's Awake comes first and its read has
    // to set the player up early.
    eng::Object& top = rt.scene().CreateDetached("top");
    eng::Object& callerObj = rt.scene().CreateDetached("caller");
    eng::Object& playerObj = rt.scene().CreateDetached("player");
    callerObj.transform().SetParent(&top.transform(), false);
    playerObj.transform().SetParent(&top.transform(), false);
    auto& caller = callerObj.AddComponent<EarlyCaller>();
    auto& player = playerObj.AddComponent<PlayerCtr>();
    rt.scene().GoLive(top);
    EXPECT_EQ(caller.seen, &player);
    EXPECT_EQ(caller.onAwakesSeen, 1) << "the early reader gets a set-up object";
    EXPECT_EQ(player.onAwakes, 1) << "the wake-up does not run OnAwake again";
    EXPECT_EQ(PlayerCtr::Instance(), &player);
}

TEST(MonoSingleBaseTest, WithoutAnObjectEveryReadLogsAndYieldsNothing) {
    // Declared before the runtimes so that it captures messages from both of them.
    eng::LogCapture log;
    {
        eng::Runtime rt;
        auto& p = rt.scene().Create("p").AddComponent<PlayerCtr>();
        EXPECT_EQ(PlayerCtr::Instance(), &p);
        rt.scene().DestroyImmediate(p.object());
        EXPECT_EQ(PlayerCtr::Instance(), nullptr) << "a destroyed object counts as empty";
        rt.scene().Create("again").AddComponent<PlayerCtr>();
    } // the runtime goes away with a PlayerCtr as the instance
    // The earlier runtime ended while its PlayerCtr was still the instance. A new runtime must not
    // return that dead object.
    eng::Runtime next;
    EXPECT_EQ(PlayerCtr::Instance(), nullptr);
    EXPECT_EQ(PlayerCtr::Instance(), nullptr);
    // One error comes from the read after DestroyImmediate and two from the reads in the second
    // runtime, so a repeated miss is logged each time.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "can not find PlayerCtr"), 3);
}

TEST(MonoSingleBaseTest, AnInactiveObjectIsNotFound) {
    eng::LogCapture log;
    eng::Runtime rt;
    eng::Object& o = rt.scene().Create("p");
    // Switched off before the component is added, so the component does not wake and register
    // itself by that route.
    o.SetActive(false);
    o.AddComponent<PlayerCtr>();
    EXPECT_EQ(PlayerCtr::Instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "can not find PlayerCtr"), 1);
}

// ---- SoBase ------------------------------------------------------------------------------------

struct TinyConfig final : game::SoBase<TinyConfig> {
    static constexpr const char* kClassName = "TinyConfig";
    // The default differs from the 0.25 in the test files, so a configuration that was really
    // loaded can be told from one that was merely constructed.
    float scale = 1.0f;
    // Ties the JSON member "scale" to the field; loading fills the object through this visitor.
    void Fields(eng::FieldVisitor& v) { eng::Field(v, "scale", scale); }
};

// A failed load is not remembered. The first read finds no file, the file is then written, and the
// next read succeeds in the same runtime. After that the loaded object is kept, as the equal
// pointers show.
TEST(SoBaseTest, AMissingAssetYieldsNothingAndIsTriedAgain) {
    DataWorld w;
    eng::LogCapture log;
    EXPECT_EQ(TinyConfig::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("TinyConfig.json")) << "the reason names the file";
    w.Write("TinyConfig.json", std::string(R"({"scale": 0.25})"));
    TinyConfig* loaded = TinyConfig::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->scale, 0.25f);
    EXPECT_EQ(TinyConfig::Instance(), loaded);
}

TEST(SoBaseTest, ClearAndTheTeardownEventLoadAgainAndTheRuntimeEndDropsIt) {
    {
        DataWorld w;
        w.Write("TinyConfig.json", std::string(R"({"scale": 0.25})"));
        TinyConfig::Instance()->scale = 9.0f; // an in-memory change, gone after a reload
        TinyConfig::Clear();
        EXPECT_FLOAT_EQ(TinyConfig::Instance()->scale, 0.25f);
        TinyConfig::Instance()->scale = 9.0f;
        // The changed scale of 9 must vanish here as it did with Clear, which shows that the file
        // is read again.
        game::GameManager::DestroyEvent().Invoke();
        EXPECT_FLOAT_EQ(TinyConfig::Instance()->scale, 0.25f);
    } // the world ends without a Clear of TinyConfig
    // A bare runtime has no asset store, unlike the DataWorld above. The read therefore cannot
    // reload the file, and an object that had survived from the old runtime would be noticed.
    eng::Runtime rt;
    eng::LogCapture log;
    EXPECT_EQ(TinyConfig::Instance(), nullptr) << "its runtime is gone, so the configuration is too";
    EXPECT_TRUE(log.Contains("no asset store"));

    // Provide installs a ready object in the current runtime, so the reads work here even without
    // an asset store.
    auto& provided = TinyConfig::Provide(std::make_shared<TinyConfig>());
    EXPECT_EQ(TinyConfig::Instance(), &provided);
    {
        eng::Runtime inner; // current while it lives
        EXPECT_EQ(TinyConfig::Instance(), nullptr) << "the outer runtime's stays with it";
        TinyConfig::Provide(std::make_shared<TinyConfig>());
        EXPECT_NE(TinyConfig::Instance(), &provided);
    }
    EXPECT_EQ(TinyConfig::Instance(), &provided) << "the inner runtime took only its own";
    // The inner runtime's listener went with it, and the outer runtime holds one for the object
    // provided to it.
    EXPECT_EQ(game::GameManager::DestroyEvent().Count(), 1u);
}

} // namespace
