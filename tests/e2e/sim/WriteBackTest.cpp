// The designer's tools written back to their files, each on a copy of the assets: the file's
// lines that change are exactly those of the values the tool changed, the game loads the written
// file and plays, a file changed on disk meanwhile is refused by name and left as it is (and no
// other file is written), and renaming or wrapping the workshop's slots is refused.
#include "engine/assets/JsonEdit.h"
#include "game/data/GameConfig.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"
#include "tests/common/TextLines.h"
#include "tests/e2e/sim/AssetsCopyGame.h"
#include "tests/e2e/sim/RunSim.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using eng::JsonPath;
namespace fs = std::filesystem;

using mf::test::Lines;

// The numbers of the lines that differ; the files must have as many lines.
std::set<std::size_t> ChangedLines(const std::string& before, const std::string& after) {
    // Both texts are cut into lines the same way, so index i means the same place in the two files
    // as long as no line was added or removed.
    const auto a = Lines(before);
    const auto b = Lines(after);
    // This check only records a failure and the function goes on, which is why the loop below
    // stops at the shorter of the two.
    EXPECT_EQ(a.size(), b.size()) << "a write-back adds or removes no line";
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) changed.insert(i);
    return changed;
}

// The line that holds the value at `path`.
std::size_t LineOf(const std::string& text, const JsonPath& path) {
    // The line breaks before the value's first character give a line number counted from 0, the
    // same numbering ChangedLines returns, so the two can be compared directly.
    const std::size_t at = eng::FindJsonValue(text, path).begin;
    return static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Cuts the value's own characters out of the text and reads them as a float. A value that is not a
// number makes std::stof throw, which fails the test.
float NumberAt(const std::string& text, const JsonPath& path) {
    const eng::JsonSpan span = eng::FindJsonValue(text, path);
    return std::stof(text.substr(span.begin, span.size));
}

// The row comes first, then the column within it: Width(0, 2) leads to
// mowerConfig._weaponWidth[0].data[2].
JsonPath Width(std::size_t row, std::size_t blade) {
    return {std::string("mowerConfig"), std::string("_weaponWidth"), row, std::string("data"), blade};
}
using sim::test::WriteFile;

// Each test takes the bytes of a file before the tool runs and compares them with the bytes
// afterwards, so a change of spacing or order counts as much as a change of value.
class WriteBack : public sim::test::AssetsCopyGame {
protected:
    // Coordinate `c` of turn-around offset `i` of the lane path builder in the scene file.
    JsonPath Offset(std::size_t i, std::size_t c) const {
        // Offset(2, 0) is the x of the third offset and Offset(2, 2) its z.
        return LanePathField({std::string("addPoints_Forward"), i, c});
    }
    // The simulator program plays the copy: the game loads what was written.
    void PlaysTheCopy() {
        // A separate program shares no memory with the game in this test, so it can know the
        // change only from the copied files. Exit status 0 together with a "money" key in the
        // output shows that it loaded them and got as far as printing its state.
        const auto r = mf::test::RunProgram(std::string(MOWFORGE_SIM_PROGRAM) + " --assets " +
                                                assets.string() + " --script -",
                                            "run 30\nstate\n");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("\"money\""), std::string::npos) << r.out;
    }
};

TEST_F(WriteBack, CalibrationOfTheShippedMowerHasNothingToWrite) {
    const std::string before = mf::test::Bytes(config);
    Start();
    Do("calibrate");
    EXPECT_EQ(Do("write-back"), "{\"written\":[]}\n");
    EXPECT_EQ(mf::test::Bytes(config), before) << "the file holds the calibration to six digits already";
}

TEST_F(WriteBack, CalibrationWritesTheRecomputedWidthsAndNothingElse) {
    // The designer widens the level-2 blade at bracket level 0: the calibration moves its column.
    const std::string shipped = mf::test::Bytes(config);
    // The edited text, not the shipped one, is the baseline below: the designer's own change on
    // row 0 must not be counted among the lines the tool changed.
    const std::string before = eng::ReplaceJsonValue(shipped, Width(0, 2), "1.3");
    // Written before Start, so that the run reads this text. Changed after the run had read it,
    // the file would be refused by write-back.
    WriteFile(config, before);
    Start();
    Do("calibrate");
    // Four values are the rows 1 to 4 of column 2. Row 0 holds the 1.3 the designer typed and is
    // not written again.
    EXPECT_EQ(Do("write-back"), "{\"written\":[{\"file\":\"" + config.string() + "\",\"values\":4}]}\n");
    const std::string after = mf::test::Bytes(config);

    std::set<std::size_t> expected;
    // The lines are looked up in the text before the write. They hold for the text after it too,
    // since a write-back keeps the number of lines.
    for (std::size_t row = 1; row < 5; ++row)
        expected.insert(LineOf(before, Width(row, 2)));
    EXPECT_EQ(ChangedLines(before, after), expected);
    const game::GameConfig& running = *game::GameConfig::FindLoaded();
    for (std::size_t row = 1; row < 5; ++row) {
        EXPECT_GT(NumberAt(after, Width(row, 2)), NumberAt(before, Width(row, 2)));
        // The file carries the width rounded to six digits, the running game the full float. For a
        // width between 1 and 10 that rounding is at most 0.000005, which is inside the tolerance.
        EXPECT_NEAR(NumberAt(after, Width(row, 2)), running.mowerConfig._weaponWidth[row].data[2], 1e-5f);
    }
    PlaysTheCopy();
}

TEST_F(WriteBack, TurnAroundWritesTheMovedMarkersOffsets) {
    const std::string before = mf::test::Bytes(scene);
    Start();
    // Marker 2, counted from 0, goes to (1.1, 0, 2); after apply-forward the same three numbers
    // must stand in addPoints_Forward[2].
    Do("turn-marker 2 1.1 0 2\napply-forward");
    const auto* builder = sim->session().runtime().scene().FindObjectOfType<game::DoolTrackPathCtr>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->addPoints_Forward.at(2), eng::Vec3(1.1f, 0.0f, 2.0f));
    // The offset is added to the path's fourth point, and the sum is searched for in the whole
    // path, so the check does not depend on where in the list the turn-around's points lie.
    EXPECT_NE(std::find(builder->points.begin(), builder->points.end(),
                        builder->points.at(3) + eng::Vec3(1.1f, 0, 2)),
              builder->points.end())
        << "the path is laid again with the new offset";
    // Two values and not three: x and z change, while the y of 0 leaves its line as it was.
    EXPECT_EQ(Do("write-back"), "{\"written\":[{\"file\":\"" + scene.string() + "\",\"values\":2}]}\n");
    const std::string after = mf::test::Bytes(scene);
    EXPECT_EQ(ChangedLines(before, after),
              (std::set<std::size_t>{LineOf(before, Offset(2, 0)), LineOf(before, Offset(2, 2))}));
    EXPECT_EQ(NumberAt(after, Offset(2, 0)), 1.1f);
    EXPECT_EQ(NumberAt(after, Offset(2, 2)), 2.0f);

    // Started again from the written file, the builder has the offsets.
    Start();
    // The builder is looked up again, because the pointer above came from the run before this
    // Start.
    EXPECT_EQ(
        sim->session().runtime().scene().FindObjectOfType<game::DoolTrackPathCtr>()->addPoints_Forward.at(2),
        eng::Vec3(1.1f, 0.0f, 2.0f));
    PlaysTheCopy();
}

TEST_F(WriteBack, LayoutWritesTheChildrensPositionsAndKeepsTheSlotsAndTheirOrder) {
    const std::string before = mf::test::Bytes(scene);
    Start();
    // Six columns and three rows, 0.4 apart in x and 0.37 in z; the 15 slots fit into the 18
    // cells.
    Do("layout-place MainCamera/UI/WorkshopPanel 6 3 0.4 0.37");
    Do("write-back");
    const std::string after = mf::test::Bytes(scene);

    // Every changed line holds a coordinate of a child's position, and each such coordinate that
    // the tool moved is on a changed line.
    const nlohmann::json file = nlohmann::json::parse(before);
    // The indexes are searched by name, so objects added to the scene ahead of these do not break
    // the test.
    const std::size_t camera = sim::test::IndexNamed(file["objects"], "name", "MainCamera");
    const std::size_t ui = sim::test::IndexNamed(file["objects"][camera]["children"], "name", "UI");
    const std::size_t workshop =
        sim::test::IndexNamed(file["objects"][camera]["children"][ui]["children"], "name", "WorkshopPanel");
    // The same way down as the lookups above, written as a path of member names and list indexes
    // in turn.
    const JsonPath panel{std::string("objects"),  camera,  std::string("children"), ui,
                         std::string("children"), workshop};
    const nlohmann::json& children =
        file["objects"][camera]["children"][ui]["children"][workshop]["children"];
    std::set<std::size_t> moved;
    for (std::size_t k = 0; k < children.size(); ++k) {
        // Children fill a row before the next one starts, and rows go towards negative z. Child 7
        // has column 7 % 6 = 1 and row 7 / 6 = 1, so it belongs at (0.4, 0, -0.37).
        const float want[3] = {0.4f * static_cast<float>(k % 6), 0.0f, -0.37f * static_cast<float>(k / 6)};
        for (std::size_t c = 0; c < 3; ++c) {
            JsonPath at = panel;
            for (const eng::JsonStep& s : {eng::JsonStep(std::string("children")), eng::JsonStep(k),
                                           eng::JsonStep(std::string("position")), eng::JsonStep(c)})
                at.push_back(s);
            EXPECT_NEAR(NumberAt(after, at), want[c], 1e-6f) << eng::PathText(at);
            // Positions are compared as six-digit text, so a difference past those digits is no
            // move. In the first row z is -0.37 times 0, a negative zero; it equals 0 and is
            // replaced by a plain 0 so that its sign cannot make the texts differ.
            if (eng::FloatJsonText(NumberAt(before, at), 6) !=
                eng::FloatJsonText(want[c] == 0 ? 0 : want[c], 6))
                moved.insert(LineOf(before, at));
        }
    }
    EXPECT_EQ(ChangedLines(before, after), moved);

    Start();
    const auto slots =
        game::GameManager::Instance()->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true);
    ASSERT_EQ(slots.size(), 15u);
    // The slot at index i must still be named i + 1: the layout may move slots, but saved games
    // rely on their paths and order.
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i]->object().name(), "Slot_" + std::to_string(i + 1));
    PlaysTheCopy();
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The lines may hold several commands, of which the earlier ones can succeed.
struct Refusal {
    const char* name;
    const char* lines;
    const char* message; ///< found in the error
};

// WithParamInterface adds only the parameter; the fixture already brings the test base class,
// which TestWithParam would bring in a second time.
class WriteBackRefusals : public WriteBack, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WriteBackRefusals, LeaveEveryFileAsItWas) {
    // Both files are compared in every case, whichever of them the commands concern.
    const std::string configBefore = mf::test::Bytes(config);
    const std::string sceneBefore = mf::test::Bytes(scene);
    Start();
    try {
        Do(GetParam().lines);
        // FAIL leaves the test at once by returning, so the handler below does not take it for a
        // refusal.
        FAIL() << "not refused";
    } catch (const sim::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(mf::test::Bytes(config), configBefore);
    EXPECT_EQ(mf::test::Bytes(scene), sceneBefore);
}

// The wrapping case names an object two levels above the slots, so the check has to look further
// down than direct children. HUD/Levels may be renamed and placed in the game; only its write-back
// is refused, since child 0 no longer has the name the file gives it. With 5 markers the last
// index is 4, which makes 5 the first one refused.
INSTANTIATE_TEST_SUITE_P(
    Tools, WriteBackRefusals,
    ::testing::Values(
        Refusal{
            "RenamingTheSlots", "layout-name MainCamera/UI/WorkshopPanel slot",
            "MainCamera/UI/WorkshopPanel/Slot_1 is or holds a workshop slot: renaming or wrapping it would "
            "change the paths and the slot order saved games rely on"},
        Refusal{"WrappingWhatHoldsTheSlots", "layout-wrap MainCamera/UI",
                "MainCamera/UI/WorkshopPanel is or holds a workshop slot"},
        Refusal{
            "PositionsOfRenamedChildren",
            "layout-name HUD/Levels cell\nlayout-place HUD/Levels 5 1 100 0\nwrite-back",
            "HUD/Levels: child 0 is 'DaoPian' in the scene file and 'cell_1' in the game; only positions are "
            "written back"},
        Refusal{"AMarkerThatIsNotThere", "turn-marker 5 0 0 0", "the turn-around has 5 markers"},
        Refusal{"ALayoutOfNothing", "layout-place Nowhere 1 1 1 1", "the scene has no object 'Nowhere'"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(WriteBack, AFileChangedOnDiskIsNotOverwrittenAndNoOtherIsWritten) {
    const std::string shipped = mf::test::Bytes(config);
    // Gives the calibration something to write, so that the config would change if the files were
    // written one by one without checking them all first.
    WriteFile(config, eng::ReplaceJsonValue(shipped, Width(0, 2), "1.3"));
    const std::string configBefore = mf::test::Bytes(config);
    Start();
    Do("calibrate\nturn-marker 0 0.3 0 0.8\napply-forward");
    // Meanwhile the designer saves the scene in another editor.
    const std::string saved = mf::test::Bytes(scene) + "\n";
    // One more line break leaves the JSON tree the same, yet it is enough for a refusal, because
    // the bytes are compared.
    WriteFile(scene, saved);
    try {
        Do("write-back");
        FAIL() << "written over a changed file";
    } catch (const sim::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(scene.string() + ": changed on disk since this run read it; not "
                                                              "overwritten"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(mf::test::Bytes(scene), saved);
    // The baseline is the config with the 1.3 in it, taken before the run started, not the shipped
    // one.
    EXPECT_EQ(mf::test::Bytes(config), configBefore) << "nothing is half written";
}

} // namespace
