// The simulator's command sets as tables: a script line or an option is one entry, a faulty entry
// is named, and a line or option the table does not know is an error with its place.
#include "apps/sim/CommandTable.h"

#include "apps/sim/SimOptions.h"
#include "game/data/StoredKeys.h"
#include "tests/e2e/sim/SimWorld.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim::test {
namespace {

// A run that does nothing, so that an entry counts as having one. Each case below is then faulty
// in one respect only, and the problem reported can only be the one the case is about.
void Nothing(CommandCall&) {}

TEST(SimCommandTable, AnEntryWithoutARunOrWithAWrongUsageIsAFaultOfTheTable) {
    struct Case {
        const char* what;
        std::vector<CommandSpec> table;
        // Empty for a sound table, otherwise a part of the wording that TableProblem must return.
        const char* problem;
    };
    // The second field of an entry holds one letter for each argument and the last one the letters
    // of those that may be left out. The usage must name as many: "ii" with "goal N" names one of
    // two and is a fault, while "w" and "i" with "map FILE [SIZE]" match.
    const Case cases[] = {
        {"sound", {{"collect", "i", "collect N", "collect N parts", nullptr, Nothing}}, ""},
        {"no run",
         {{"collect", "i", "collect N", "collect N parts", nullptr, nullptr}},
         "an entry has no run"},
        {"no help", {{"collect", "", "collect", "", nullptr, Nothing}}, "an entry has no help"},
        {"two of a name",
         {{"away", "", "away", "leave", nullptr, Nothing},
          {"away", "n", "away S", "leave for S", nullptr, Nothing}},
         "two entries have the same name"},
        {"unknown kind", {{"goal", "x", "goal X", "aim", nullptr, Nothing}}, "argument kind"},
        {"usage of another line",
         {{"goal", "", "gaol", "aim", nullptr, Nothing}},
         "does not start with its name"},
        {"usage with a word too few",
         {{"goal", "ii", "goal N", "aim", nullptr, Nothing}},
         "name each argument"},
        {"an argument that may be left out",
         {{"map", "w", "map FILE [SIZE]", "draw", nullptr, Nothing, "i"}},
         ""},
        {"an argument that may be left out and is not named",
         {{"map", "w", "map FILE", "draw", nullptr, Nothing, "i"}},
         "name each argument"},
        {"an unknown kind of one that may be left out",
         {{"map", "w", "map FILE [SIZE]", "draw", nullptr, Nothing, "z"}},
         "argument kind"},
    };
    for (const Case& c : cases) {
        const std::string_view problem = TableProblem(c.table);
        // A search for an empty string succeeds in any text, so a sound table is compared for
        // equality instead; otherwise its case would pass whatever problem came back.
        if (std::string_view(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string_view::npos) << c.what << ": " << problem;
        }
    }
    EXPECT_EQ(TableProblem(Commands()), "") << "the simulator's own table";
}

class SimCommands : public SimWorld {};

TEST_F(SimCommands, ALineTheTableDoesNotKnowStopsWithItsLineNumber) {
    std::ostringstream out;
    try {
        // The command is built by hand, past ParseLine, so that the check in Execute itself is
        // reached and the 12 can only come from the command.
        sim->Execute(Command{12, "fly", {}}, out);
        FAIL() << "a command outside the table ran";
    } catch (const ScriptError& e) {
        // Compared whole, since the line number, the quoted name and the hint at --help all belong
        // to the message.
        EXPECT_EQ(std::string(e.what()), "line 12: unknown command 'fly' (--help lists the script lines)");
    }
    // From text, the unknown name is already refused while the line is parsed, before there is
    // anything to execute.
    EXPECT_THROW(ParseLine("hover 3", 4), ScriptError);
    EXPECT_TRUE(sim->Execute(Command{5, "", {}}, out)) << "a blank line does nothing";
    // The result of Execute tells whether the script goes on: true after a blank line, false after
    // quit.
    EXPECT_FALSE(sim->Execute(ParseLine("quit", 6), out));
    EXPECT_EQ(out.str(), "");
}

TEST(SimHelp, EveryLineOptionAndStoreKeyHeadsAnEntryWhole) {
    const std::string& help = SimUsage();
    std::vector<std::string> heads;
    for (const CommandSpec& c : Commands())
        heads.push_back(c.usage);
    for (const OptionSpec& o : SimOptionTable())
        heads.push_back(o.name);
    for (const game::StoredKey& k : game::StoredKeys())
        heads.push_back(std::string(k.key) + " "); // never cut short to fit its column
    // The line break and the two spaces before a head make it the start of its own help line, so a
    // name that is merely mentioned in another entry's text does not count.
    for (const std::string& head : heads)
        EXPECT_NE(help.find("\n  " + head), std::string::npos) << head;
    // What a key cut to its column looks like when its kind, text or integer, follows without a
    // space.
    for (const char* cut : {"workshopGrtext", "hintUpgradinteger"})
        EXPECT_EQ(help.find(cut), std::string::npos) << cut;
}

TEST(SimOptionTable, OptionsTakeAValueOnlyWhenTheyNameOne) {
    struct Case {
        std::vector<std::string> args;
        const char* error; ///< "" when the arguments are fine
    };
    // "--sed" shows that the start of an option's name is not taken for the option, and the "5"
    // after "--verbose" that a flag leaves the next word to be read as an option of its own.
    const Case cases[] = {
        {{"--verbose", "--seconds", "5", "-h"}, ""},
        {{"--sed", "3"}, "unknown option '--sed'"},
        {{"--seconds"}, "--seconds: needs a value"},
        {{"--verbose", "5"}, "unknown option '5'"},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.front();
        if (std::string_view(c.error).empty()) {
            const SimOptions o = ParseSimOptions(c.args);
            EXPECT_TRUE(o.verbose && o.help) << what;
            EXPECT_EQ(o.seconds, 5.0) << what;
            continue;
        }
        try {
            ParseSimOptions(c.args);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace sim::test
