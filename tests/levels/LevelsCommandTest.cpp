// The hatchway-levels program: its command line, and verify's verdict on content it was not
// built with (a solution cut short fails, naming its level, with exit status 1).
#include <gtest/gtest.h>

#include <sstream>

#include "AssetCopy.h"
#include "LevelsCommand.h"
#include "RunCommand.h"

namespace levels {
namespace {

using testing_support::RunResult;

// Counts matches that do not overlap, since each search resumes past the whole of the last match:
// "aa" is found once in "aaa". The part must not be empty, or the position would stop advancing
// and the loop would not end.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Runs the built program through a command line, where the tests below that pass a list of
// arguments call runLevelsCommand directly. Only the program's path is quoted here; the arguments
// go in as written, so a caller has to quote one that contains a space.
RunResult runLevels(const std::string& arguments) {
    return testing_support::runCommand(std::string("\"") + HATCHWAY_LEVELS_BINARY + "\" " + arguments, true);
}

TEST(LevelsCommand, WrongCommandLinesAreRefusedWithTheUsage) {
    // Each row holds one wrong command line and the first line of its error. Some rows pin how
    // arguments are read: "-4" after --max and "-1" after --seed are taken as values and not as
    // options, --jobs may stand before the command, and --auto without --all still needs a level.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"verify", "--bogus"}, "unknown option '--bogus'"},
        {{"verify", "--out", "x.txt"}, "--out is not an option of verify"},
        {{"slack"}, "slack needs one level"},
        {{"solve", "1", "2"}, "solve needs one level"},
        {{"solve", "1", "--all"}, "--all goes with solve --auto"},
        {{"solve", "1", "--replays", "3"}, "--replays goes with solve --auto"},
        {{"solve", "--auto", "--all", "1"}, "solve --auto --all takes no level and no --out"},
        {{"solve", "--auto"}, "solve needs one level"},
        {{"solve", "1", "--auto", "--steps", "0"}, "--steps needs a whole number above 0"},
        {{"ramp", "3"}, "ramp takes no level"},
        {{"preview", "1"}, "preview needs --out FILE.png"},
        {{"preview", "1", "--out", "p.png", "--view", "side"}, "--view needs above or start"},
        {{"--jobs", "0", "verify"}, "--jobs needs a whole number above 0"},
        {{"slack", "1", "--max", "-4"}, "--max needs a whole number"},
        {{"verify", "--assets"}, "--assets needs a directory"},
        {{"generate", "--seed", "1", "--out", "d"}, "generate needs --seed S, --difficulty D and --out DIR"},
        {{"generate", "--seed", "1", "--difficulty", "11", "--out", "d"}, "--difficulty needs a number from 1 to 10"},
        {{"generate", "--seed", "-1", "--difficulty", "2", "--out", "d"}, "--seed needs a whole number"},
        {{"generate", "3", "--seed", "1", "--difficulty", "2", "--out", "d"}, "generate takes no level"},
        {{"generate", "--seed", "1", "--difficulty", "2", "--out", "d", "--name", "../x"},
         "--name needs a level name of small letters, digits, '_' and '-'"},
        {{"verify", "--seed", "1"}, "--seed is not an option of verify"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runLevelsCommand(c.args, out, err), 2) << c.error;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The newline after the message makes it the whole first line: "--seed needs a whole
        // number" would not match an error that went on with "above 0".
        EXPECT_EQ(err.str().rfind(std::string("hatchway-levels: ") + c.error + "\n", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(levelsUsage()), std::string::npos);
        // A refusal leaves the normal output empty; both the error and the usage go to the error
        // stream.
        EXPECT_TRUE(out.str().empty());
    }
    std::ostringstream out, err;
    // Asking for help is no mistake: the same usage text now goes to the normal output, with
    // status 0 instead of 2.
    EXPECT_EQ(runLevelsCommand({"--help"}, out, err), 0);
    EXPECT_EQ(out.str(), levelsUsage());
}

TEST(LevelsCommand, AMissingAssetDirectoryIsRefused) {
    TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(runLevelsCommand({"--assets", dir.file("none"), "verify"}, out, err), 2);
    // The whole error text is compared, so unlike the wrong command lines above, a missing
    // directory is not followed by the usage.
    EXPECT_EQ(err.str(), "hatchway-levels: the asset directory '" + dir.file("none") + "' does not exist\n");
}

TEST(LevelsCommand, AnUnknownLevelIsNamedWithTheListsSize) {
    // level01 exists and comes first, so if levels were played while the arguments were still
    // being looked up, it would show as completed before 101 was refused.
    const RunResult r = runLevels("verify level01 101");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no level '101' in the level list (100 levels: level01 to level100)"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("completed"), std::string::npos) << "nothing is played";
}

TEST(LevelsCommand, VerifyFailsOnASolutionCutShortAndNamesTheLevel) {
    AssetCopy assets;
    assets.cut("solutions/level02.txt", 4);
    // The cut level stands between two whole ones, which shows that a failure neither stops the
    // run nor spoils the level after it.
    const RunResult r = runLevels("--assets " + assets.dir() + " verify level01 level02 level03");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("level01: completed in "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level02: failed after "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level03: completed in "), std::string::npos) << r.output;
    // The summary counts the failures against the levels asked for, here 1 of 3, and not against
    // the whole list.
    EXPECT_NE(r.output.find("1 of 3 levels failed: level02\n"), std::string::npos) << r.output;
    // The shipped solutions pass.
    const RunResult shipped = runLevels("verify level01 level02 level03");
    // The same three levels without --assets pass, so the failure above comes from the cut file
    // alone.
    EXPECT_EQ(shipped.status, 0) << shipped.output;
}

TEST(LevelsCommand, ABrokenListEntryFailsVerifyAfterTheOtherLevels) {
    AssetCopy assets;
    // Asserted, because with the entry left intact the rest of the test would check an unbroken
    // list.
    ASSERT_TRUE(assets.replace("levels/Level02.json", "level02.json", "nothere.json"));
    const RunResult r = runLevels("--assets " + assets.dir() + " verify level01");
    // Only level01 is asked for and it completes, yet the status is 1: a broken entry anywhere in
    // the list fails verify, even when its level was not requested.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("the level list: entry 2 (levels/Level02.json) has no level template"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("level01: completed in "), std::string::npos) << r.output;
    // The game's own errors are shown once, however many games read them.
    EXPECT_EQ(occurrences(r.output, "error: templates/levels/nothere.json: file not found"), 1) << r.output;
}

}  // namespace
}  // namespace levels
