// The hatchway program refuses a command line it cannot honour, with status 2 and a message
// naming the value and the reason, before it plays a frame: nothing is played while progress
// would silently not be saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "RunCommand.h"
#include "TempDir.h"

namespace {

using testing_support::RunResult;

// Standard output and error of the program.
RunResult runProgram(const std::string& arguments) {
    return testing_support::runCommand("\"" HATCHWAY_BINARY "\" " + arguments, true);
}

struct RefusalCase {
    const char* name;
    // The arguments after "--headless --frames 3"; "<dir>" stands for the test's own directory.
    std::string arguments;
    std::string expected;  // in the output, "<dir>" replaced too
    bool usage;            // the usage text follows
};

class ProgramRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override { std::ofstream(dir.file("a-file")) << "not a directory"; }
    std::string filled(std::string text) const {
        for (std::size_t at; (at = text.find("<dir>")) != std::string::npos;) text.replace(at, 5, dir.path());
        return text;
    }
    TempDir dir;
};

TEST_P(ProgramRefusal, ExitsWithStatusTwoAndSaysWhy) {
    const RefusalCase& c = GetParam();
    RunResult r = runProgram("--headless --frames 3 --scene RenderDemo " + filled(c.arguments));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(filled(c.expected)), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Usage: hatchway") != std::string::npos, c.usage) << r.output;
}

const RefusalCase refusalCases[] = {
    {"DataDirIsAFile", "--data-dir <dir>/a-file", "--data-dir '<dir>/a-file' cannot be used: Not a directory", false},
    {"DataDirBelowAFile", "--data-dir <dir>/a-file/save",
     "--data-dir '<dir>/a-file/save' cannot be used: Not a directory", false},
    {"DataDirInProc", "--data-dir /proc/x", "--data-dir '/proc/x' cannot be used: No such file or directory", false},
    {"EmptyDataDir", "--data-dir ''", "hatchway: --data-dir needs a directory", true},
    {"DataDirValueMissing", "--data-dir --autoplay", "hatchway: --data-dir needs a directory", true},
    {"FramesAboveTheLargestInt", "--frames 4294967297",
     "hatchway: --frames needs a whole number of frames: '4294967297' is out of range (0 to 2147483647)", true},
    {"SeedBelowZero", "--seed -1 --data-dir <dir>/data", "'-1' is out of range", true},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramRefusalReadOnly, ReadOnlyDataDirIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "a privileged user may write into a read-only directory";
    TempDir dir;
    const std::string readOnly = dir.file("locked");
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    RunResult r = runProgram("--headless --frames 3 --scene RenderDemo --data-dir '" + readOnly + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--data-dir '" + readOnly + "' cannot be used: Permission denied"), std::string::npos)
        << r.output;
}

}  // namespace
