// The built program with its shipped start scene: first start, second start and a corrupted save
// file, each in a fresh data directory.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PersistenceFixture.h"
#include "host/files/Files.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {
namespace {

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!host::Files::exists(HATCHWAY_BINARY)) GTEST_SKIP() << "the program is not built: " << HATCHWAY_BINARY;
    }

    // Runs five headless frames; returns the exit status and fills `log` with the log file.
    int run(std::string& log) {
        const std::string logFile = _dir.path() + "/run.log";
        const std::string command = std::string("'") + HATCHWAY_BINARY + "' --headless --frames 5 --data-dir '" +
                                    dataDir() + "' --log-file '" + logFile + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        log = host::Files::readAll(logFile).value_or("");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dataDir() const { return _dir.path() + "/data"; }
    std::string saveFile() const { return dataDir() + "/savedata/DataSO_0.sdata"; }
    static bool hasLine(const std::string& log, const std::string& line) {
        std::istringstream lines(log);
        for (std::string l; std::getline(lines, l);)
            if (l == line) return true;
        return false;
    }

    ScratchDir _dir;
};

TEST_F(ProgramStartTest, FirstStartResetsAndTheSecondLoads) {
    std::string log;
    ASSERT_EQ(run(log), 0) << log;
    EXPECT_TRUE(hasLine(log, "[info] [Database::versionCheck] First Installation.")) << log;
    EXPECT_TRUE(hasLine(log, "[info] [BaseDataSO::reset]")) << log;
    EXPECT_EQ(host::Files::readAll(saveFile()), Vantor::encodeSaveRecord(kResetText));

    ASSERT_EQ(run(log), 0) << log;
    EXPECT_TRUE(hasLine(log, "[info] [Database::Awake] Database is working on Device Mode.")) << log;
    EXPECT_FALSE(hasLine(log, "[info] [BaseDataSO::reset]")) << log;
    EXPECT_EQ(host::Files::readAll(saveFile()), Vantor::encodeSaveRecord(kResetText));
}

TEST_F(ProgramStartTest, CorruptedSaveFileDoesNotStopTheStart) {
    std::string log;
    ASSERT_EQ(run(log), 0) << log;
    const std::string corrupt = Vantor::encodeSaveRecord(kResetText).substr(0, 40);
    std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << corrupt;

    ASSERT_EQ(run(log), 0) << log;
    EXPECT_TRUE(hasLine(log, "[error] [Database::loadGame] save file '" + saveFile() + "': save record truncated"))
        << log;
    EXPECT_FALSE(hasLine(log, "[info] [BaseDataSO::reset]")) << log;
    EXPECT_EQ(host::Files::readAll(saveFile()), corrupt);
}

}  // namespace
}  // namespace persistence_tests
