// What coming back offers: the stored time read back, the absence against the clock, the share of
// the blades' rate, the cap, and every way the stored time or the clock can be wrong.
#include "game/data/AwayRules.h"

#include <gtest/gtest.h>

namespace {

using game::AwayOffer;
using game::AwayOutcome;

// Feeds DecideAway a stored time as text, the current time, an earning rate and a config, then
// checks the offer that comes back. Clock values are in milliseconds, while the absence in an
// offer is in seconds. The helpers around it are tested on their own: EarnPerSecond for a rate,
// and LastPlayedText with ParseLastPlayed for the text form of a time.
constexpr std::int64_t kLast = 1767225600000; // the stored time of last play
constexpr std::int64_t kMinute = 60000;

TEST(DecideAway, OffersAShareOfTheRateForTheTimeAwayUpToTheCap) {
    game::AwayConfig config; // a quarter of the rate, up to 2 hours, from a minute on
    // Each row runs at a rate of 100, so ten minutes give 600 s * 100 * 0.25 = 15000. Ten hours
    // are cut to 7200 s, which sets the flag and gives 180000. Members left out of an offer's
    // braces keep their defaults.
    const struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::int64_t now;
        AwayOffer offer;
    } cases[] = {
        {"ten minutes away",
         "1767225600000",
         kLast + 10 * kMinute,
         {AwayOutcome::Offer, 600.0, false, 15000}},
        {"a first start", std::nullopt, kLast, {AwayOutcome::NoRecord}},
        {"no absence", "1767225600000", kLast, {AwayOutcome::TooShort, 0.0}},
        {"less than a minute", "1767225600000", kLast + 59999, {AwayOutcome::TooShort, 59.999}},
        {"a minute exactly", "1767225600000", kLast + kMinute, {AwayOutcome::Offer, 60.0, false, 1500}},
        {"the clock set back", "1767225600000", kLast - kMinute, {AwayOutcome::ClockBehind}},
        {"a stored time in the future", "4102444800000", kLast, {AwayOutcome::ClockBehind}},
        {"longer than the cap",
         "1767225600000",
         kLast + 600 * kMinute,
         {AwayOutcome::Offer, 7200.0, true, 180000}},
        {"letters", "garbage", kLast, {AwayOutcome::Unreadable}},
        {"empty", "", kLast, {AwayOutcome::Unreadable}},
        {"a sign", "-1767225600000", kLast, {AwayOutcome::Unreadable}},
        {"a fraction", "1767225600000.5", kLast, {AwayOutcome::Unreadable}},
        {"past 64 bits", "99999999999999999999", kLast, {AwayOutcome::Unreadable}},
        {"a space", " 1767225600000", kLast, {AwayOutcome::Unreadable}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::DecideAway({c.stored, c.now, 100.0, config}), c.offer) << c.what;
}

TEST(DecideAway, TheMoneyIsRoundedDownAndHeldAt32Bits) {
    game::AwayConfig config;
    const std::string last = game::LastPlayedText(kLast);
    // 60 s * 1.01 * 0.25 gives the 15.15.
    EXPECT_EQ(game::DecideAway({last, kLast + kMinute, 1.01, config}).amount, 15) << "15.15 rounds down";
    // The capped 7200 s * 1e9 * 0.25 is 1.8e12, far past what 32 bits hold, so the amount stops at
    // INT32_MAX.
    const AwayOffer huge = game::DecideAway({last, kLast + 600 * kMinute, 1e9, config});
    EXPECT_EQ(huge.amount, INT32_MAX);
    // The absence is long enough for an offer, so the zero rate alone leads to Nothing rather than
    // TooShort.
    const AwayOffer none = game::DecideAway({last, kLast + 600 * kMinute, 0.0, config});
    EXPECT_EQ(none.outcome, AwayOutcome::Nothing) << "a mower that earns nothing offers nothing";
}

TEST(EarnPerSecond, IsTheBladeLevelsEarningForEveryBladeTimesTheMultiplier) {
    const std::vector<std::int32_t> earnings{15, 45, 110, 240, 500};
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, 0, 1, 1.0), 15.0);
    // Levels index the list from 0: level 2 earns 110, times 3 blades is 330.
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, 2, 3, 1.0), 330.0);
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, 4, 5, 2.5), 6250.0);
    // Five entries make 4 the last valid level; 5 and -1 fall just outside either end and earn 0
    // instead of reading beyond the list.
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, 5, 5, 1.0), 0.0) << "a level past the list";
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, -1, 5, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(game::EarnPerSecond(earnings, 2, 0, 1.0), 0.0);
}

TEST(LastPlayedText, ReadsBackWhatItWrites) {
    // Zero has to read back as a time like the others, and the 18-digit value still fits in 64
    // bits.
    for (std::int64_t ms : {std::int64_t{0}, kLast, std::int64_t{999999999999999999}})
        EXPECT_EQ(game::ParseLastPlayed(game::LastPlayedText(ms)), ms);
}

} // namespace
