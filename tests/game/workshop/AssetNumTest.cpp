#include "game/workshop/AssetNum.h"

#include "WorkshopWorld.h"

namespace {

using wstest::WorkshopWorld;

// A money counter added to the workshop world: Money / Container / Label.
struct AssetNumTest : ::testing::Test {
    std::unique_ptr<WorkshopWorld> w;
    // Both pointers lead into the current world, so they are valid only until the next Make.
    game::AssetNum* num = nullptr;
    eng::Transform* container = nullptr;

    void Make(int money, bool isPlayerInfo = false, bool playAnim = true) {
        // The old world is destroyed before the new one is built, so that two never exist at the
        // same time.
        w.reset();
        w = std::make_unique<WorkshopWorld>([&](eng::MemorySettingsStore& s) { s.SetInt("Money", money); });
        eng::Scene& s = w->rt.scene();
        eng::Object& o = s.Create("Money");
        // The object stays inactive until the counter's fields are set, because the component
        // reads them when it starts.
        o.SetActive(false);
        container = &s.Create("Container", &o.transform()).transform();
        s.Create("Label", container).AddComponent<eng::TextLabel>();
        num = &o.AddComponent<game::AssetNum>();
        num->tokenType = game::TokenType::Money;
        num->isPlayerInfo = isPlayerInfo;
        num->playAnim = playAnim;
        o.SetActive(true);
        w->Frame();
    }
    std::string Text() const { return num->_text->text(); }
    float Scale() const { return container->localScale().x; }
};

TEST_F(AssetNumTest, TheTextFormFollowsIsPlayerInfo) {
    struct Case {
        int value;
        bool playerInfo;
        const char* text;
    } cases[] = {{2500000, true, "$2500000"},
                 {2500000, false, "2.5M"},
                 {1234, true, "$1234"},
                 {1239, false, "1.23K"},
                 {0, false, "0"}};
    for (const Case& c : cases) {
        Make(c.value, c.playerInfo);
        EXPECT_EQ(Text(), c.text) << c.value;
    }
}

TEST_F(AssetNumTest, ChangesAfterTheFirstPulseUpOrDown) {
    Make(5000);
    EXPECT_EQ(Text(), "5K");
    w->RunFor(0.2f);
    EXPECT_EQ(Scale(), 1.0f) << "the first value never pulses";

    w->money().Set(6000);
    EXPECT_EQ(Text(), "6K");
    w->RunFor(0.2f);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f) << "a rise grows by `scale` (along the curve)";

    // Board announces the value again without changing it. The scale stays where the last pulse
    // ended, which shows that a pulse needs a real difference.
    w->money().Board(); // the same value again
    w->RunFor(0.2f);
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f) << "no pulse, no rewind";

    w->money().Set(1000);
    EXPECT_EQ(Scale(), 1.0f) << "a new pulse starts from the normal size";
    w->RunFor(0.2f);
    EXPECT_NEAR(Scale(), 0.5f, 1e-4f) << "a fall shrinks by `scale`";
}

TEST_F(AssetNumTest, AChangeDuringAPulseRewindsIt) {
    Make(100);
    w->money().Set(200);
    // Four frames are about 0.07 s, so the pulse is still running when the next change arrives.
    w->Frames(4);
    EXPECT_GT(Scale(), 1.1f);
    w->money().Set(300);
    EXPECT_EQ(Scale(), 1.0f);
    w->Frame();
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 1.2f) << "started over, not carried on";
}

TEST_F(AssetNumTest, WithoutPlayAnimNothingPulses) {
    Make(100, true, false);
    w->money().Set(900);
    w->RunFor(0.2f);
    EXPECT_EQ(Text(), "$900");
    EXPECT_EQ(Scale(), 1.0f);
}

} // namespace
