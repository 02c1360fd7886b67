// A copy of the progress kept outside the game: what it holds, that it reads back whole, that
// loading it replaces the progress and keeps the switches, and every copy it must turn away.
#include "game/data/ProgressCopy.h"

#include "engine/settings/MemorySettingsStore.h"
#include "game/data/StoredKeys.h"

#include <gtest/gtest.h>
#include <string>

namespace game {
namespace {

// This lies 8000000000 ms after the lastPlayed that FillPlayer stores, so a test can tell a stamp
// made on loading from one carried over in the copy.
constexpr std::int64_t kLoadedAt = 1798000000000; // when a test loads its copy, ms since 1970
constexpr const char* kGrid = R"({"slots":[[1,2],[0,-1],[3,1]]})";

// A player some way into the game, with the device switches and a key the game does not know.
void FillPlayer(eng::MemorySettingsStore& store) {
    store.SetInt("Money", 1790);
    store.SetInt("buyTimes", 4);
    store.SetInt("daopian", 2);
    store.SetInt("yinqing", 9); // beyond the top level: play reads 4
    store.SetInt("hintTap", 1);
    store.SetInt("goalIndex", 3);
    store.SetText("lastPlayed", "1790000000000");
    store.SetText("workshopGrid", kGrid);
    store.SetInt("Sound", 0);
    store.SetInt("Haptic", 1);
    store.SetText("somebodyElse", "kept");
}

// The literal pins the order of the keys as well as their values, and that order is not the one
// FillPlayer writes in. The stored yinqing of 9 appears as 4, and the switches and the unknown key
// are absent. The grid and lastPlayed are texts, so the grid's own JSON appears with its quotes
// escaped.
TEST(ProgressCopy, HoldsTheProgressOnlyAndReadsBackAsFileAndAsCode) {
    eng::MemorySettingsStore store;
    FillPlayer(store);
    const ProgressCopy copy = TakeCopy(store);
    EXPECT_EQ(
        CopyFileText(copy),
        R"({"game":"mowforge","format":1,"progress":{"daopian":2,"yinqing":4,"buyTimes":4,"Money":1790,)"
        R"("workshopGrid":"{\"slots\":[[1,2],[0,-1],[3,1]]}","hintTap":1,"goalIndex":3,"lastPlayed":"1790000000000"}})");
    const std::string code = CopyCode(copy);
    EXPECT_TRUE(code.starts_with("MF1."));
    EXPECT_LT(code.size(), 300u) << code;
    EXPECT_EQ(ReadCopy(CopyFileText(copy)), copy);
    // Blanks and line ends around a code are ignored, as they easily come along when a text is
    // pasted.
    EXPECT_EQ(ReadCopy("\n  " + code + "  \r\n"), copy);
}

TEST(ProgressCopy, TheCodeIsBase64UrlAndTheCrc32OfTheFilesText) {
    // As Python's base64.urlsafe_b64encode (padding dropped) and zlib.crc32 make it.
    const char* file = R"({"game":"mowforge","format":1,"progress":{"Money":12}})";
    // Three parts joined by dots: the format mark, the file's text in base64url, and the checksum
    // as eight hex digits. A fixed literal catches a change that alters writing and reading alike,
    // which a round trip alone would let pass.
    const char* code =
        "MF1.eyJnYW1lIjoibW93Zm9yZ2UiLCJmb3JtYXQiOjEsInByb2dyZXNzIjp7Ik1vbmV5IjoxMn19.c454ddcd";
    EXPECT_EQ(CopyCode(ReadCopy(file)), code);
    EXPECT_EQ(CopyFileText(ReadCopy(code)), file);
}

// The target starts with values that differ from the copy's, with progress the copy lacks, and
// with keys that are not progress. Each group has its own outcome: overwritten, set back to a
// fresh start, or left alone.
TEST(ProgressCopy, LoadingReplacesTheProgressAndKeepsTheRest) {
    eng::MemorySettingsStore from;
    FillPlayer(from);
    eng::MemorySettingsStore to;
    to.SetInt("Money", 5);
    to.SetInt("goalProgress", 7); // the copy lacks it: a fresh start's 0
    to.SetInt("lunzi", 3);
    to.SetInt("Sound", 1);
    to.SetText("Money:unreadable", "abc");
    // The progress takes the whole way a player's would: taken from one store, turned into a code,
    // read back with its checks, and written to the other store.
    LoadCopy(to, ReadCopy(CopyCode(TakeCopy(from))), kLoadedAt);
    // The player's store had fewer keys than this, so the equal count shows that LoadCopy also
    // writes the keys the copy does not hold.
    EXPECT_EQ(TakeCopy(to).entries.size(), SaveKeys::ProgressKeys().size()) << "every progress key written";
    EXPECT_EQ(to.GetInt("Money"), 1790);
    EXPECT_EQ(to.GetInt("yinqing"), 4);
    EXPECT_EQ(to.GetText("workshopGrid"), kGrid);
    EXPECT_EQ(to.GetInt("goalProgress"), 0);
    EXPECT_EQ(to.GetInt("lunzi"), 0);
    EXPECT_EQ(to.GetInt("buyTimes"), 4);
    EXPECT_EQ(to.GetText("lastPlayed"), "1798000000000") << "time away before the copy is not paid again";
    EXPECT_EQ(to.GetInt("Sound"), 1) << "the device's switch stays";
    // The source store had both of these keys, but TakeCopy left them out, so loading cannot bring
    // them across.
    EXPECT_FALSE(to.Has("Haptic"));
    EXPECT_FALSE(to.Has("somebodyElse"));
    EXPECT_EQ(to.GetText("Money:unreadable"), "abc") << "what was kept aside stays";
}

TEST(ProgressCopy, AnEarlierBuildsCopyLoadsWithFreshStartsForTheKeysItLacks) {
    eng::MemorySettingsStore to;
    to.SetText("workshopGrid", kGrid);
    LoadCopy(to, ReadCopy(R"({"game":"mowforge","format":1,"progress":{"Money":12}})"), kLoadedAt);
    EXPECT_EQ(to.GetInt("Money"), 12);
    // A fresh start is not zero for every key: buyTimes begins at 1 and the workshop as an empty
    // list of slots. The grid stored beforehand must give way to that too, or old parts would mix
    // with the loaded money.
    EXPECT_EQ(to.GetInt("buyTimes"), 1);
    EXPECT_EQ(to.GetText("workshopGrid"), R"({"slots":[]})");
}

TEST(ProgressCopy, RefusesEveryCopyThatCannotBeTakenWhole) {
    const std::string good = CopyCode(ReadCopy(R"({"game":"mowforge","format":1,"progress":{"Money":12}})"));
    // Index 10 lies past the four characters of "MF1.", inside the encoded text. The replacement
    // is another valid base64url letter, so the text still decodes and the checksum has to reveal
    // the change.
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // Each text is paired with a piece of the message it must give. The oversized case is all
    // blanks and still says "too large", so the size is checked before blanks are trimmed. Money
    // of 3000000000 is a whole number but exceeds 32 bits, so it fails on range. Losing the last
    // checksum digit reads as damage, while losing the whole last part reads as cut short.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "it is empty"},
        {"  \n", "it is empty"},
        {std::string(kMaxCopyBytes + 1, ' '), "too large"},
        {"hello", "not a mowforge copy"},
        {"[1,2]", "not a mowforge copy"},
        {R"({"game":"lawnbash","format":1,"progress":{}})", "not a mowforge copy"},
        {R"({"format":1,"progress":{}})", "not a mowforge copy"},
        {R"({"game":"mowforge","format":"1","progress":{}})", "format is not one"},
        {R"({"game":"mowforge","format":0,"progress":{}})", "format is not one"},
        {R"({"game":"mowforge","format":2,"progress":{}})", "later version of mowforge (copy format 2"},
        {R"({"game":"mowforge","format":1})", "holds no progress"},
        {R"({"game":"mowforge","format":1,"progress":[]})", "holds no progress"},
        {R"({"game":"mowforge","format":1,"progress":{"Sound":0}})", "\"Sound\", which is not part"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":"lots"}})", "\"Money\" is not a whole number"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":1.5}})", "\"Money\" is not a whole number"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":true}})", "\"Money\" is not a whole number"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":-1}})", "\"Money\" is -1, outside 0 to"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":3000000000}})", "outside 0 to 2147483647"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":99999999999999999999999}})",
         "not a whole number"},
        {R"({"game":"mowforge","format":1,"progress":{"daopian":5}})", "\"daopian\" is 5, outside 0 to 4"},
        {R"({"game":"mowforge","format":1,"progress":{"workshopGrid":7}})", "\"workshopGrid\" is not a text"},
        {R"({"game":"mowforge","format":1,"progress":{"workshopGrid":"{\"slots\":[[9,1]]}"}})",
         "workshop cannot be read"},
        {R"({"game":"mowforge","format":1,"progress":{"lastPlayed":"yesterday"}})",
         "time of last play cannot"},
        {R"({"game":"mowforge","format":1,"progress":{"lastPlayed":1790000000000}})", "is not a text"},
        {R"({"game":"mowforge","format":1,"progress":{"Money":[[[[1]]]]}})", "nested too deeply"},
        {std::string(20000, '[') + std::string(20000, ']'), "nested too deeply"},
        {"{\"game\":\"mowforge\",\"format\":1,\"progress\":{\"" + std::string(5000, 'x') + "\":1}}",
         "which is not part"},
        {good.substr(0, good.size() - 1), "the code is damaged"},
        {good.substr(0, good.rfind('.')), "cut short"},
        {flipped, "the code is damaged"},
        {"MF1.", "cut short"},
        {"MF1.!!!!.00000000", "the code is damaged"},
    };
    for (const auto& c : cases) {
        // Some cases run to tens of thousands of characters, so the trace shows just the
        // beginning.
        SCOPED_TRACE(c.text.substr(0, 80));
        try {
            ReadCopy(c.text);
            // Reached when ReadCopy returns instead of throwing. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "taken";
        } catch (const CopyRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The case with a 5000-character key is what tests this: a message that quoted the key
            // in full would break the limit.
            EXPECT_LT(std::string(e.what()).size(), 200u) << "a message, not the copy";
        }
    }
}

} // namespace
} // namespace game
