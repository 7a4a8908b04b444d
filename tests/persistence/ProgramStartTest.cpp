// The built program with its shipped start scene: first start, second start, broken and huge
// save files, and a data directory that cannot be written, each in a fresh data directory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PersistenceFixture.h"
#include "RunCommand.h"
#include "host/files/Files.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {
namespace {

namespace fs = std::filesystem;

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!host::Files::exists(HATCHWAY_BINARY)) GTEST_SKIP() << "the program is not built: " << HATCHWAY_BINARY;
    }

    // Runs the program headless with `arguments` in the test's data directory; returns the exit
    // status, fills `log` with the log file and `output` with what it printed.
    int run(const std::string& arguments, std::string& log, std::string* output = nullptr,
            const std::string& environment = {}) {
        const std::string logFile = _dir.path() + "/run.log";
        const testing_support::RunResult r = testing_support::runCommand(
            environment + " '" + HATCHWAY_BINARY + "' --headless " + arguments + " --log-file '" + logFile + "'");
        if (output) *output = r.output;
        log = host::Files::readAll(logFile).value_or("");
        return r.status;
    }
    int run(std::string& log) { return run("--frames 5 --data-dir '" + dataDir() + "'", log); }

    std::string dataDir() const { return _dir.path() + "/data"; }
    std::string saveDir() const { return dataDir() + "/savedata"; }
    std::string saveFile() const { return saveDir() + "/DataSO_0.sdata"; }
    // The level saved in DataSO_0.sdata; -1 when it cannot be read.
    int savedLevel() const {
        try {
            return nlohmann::json::parse(Vantor::SaveFile::readText(saveFile())).at("level").get<int>();
        } catch (const std::exception&) {
            return -1;
        }
    }
    // The files of the save directory whose names begin with `prefix`.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& name : host::Files::listDirectory(saveDir()).value_or(std::vector<std::string>{}))
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        return found;
    }
    static bool hasLine(const std::string& log, const std::string& line) { return count(log, line) > 0; }
    static int count(const std::string& text, const std::string& fragment) {
        int n = 0;
        for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
        return n;
    }
    // The data version of the shipped data asset.
    static int shippedVersion() {
        std::ifstream in(std::string(HATCHWAY_TEST_DATA) + "/../../assets/data/DataSO.json");
        return nlohmann::json::parse(in).at("fields").at("version").get<int>();
    }
    static std::string resetText(int version) {
        return R"({"level":1,"version":)" + std::to_string(version) +
               R"(,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true})";
    }

    TempDir _dir;
};

TEST_F(ProgramStartTest, FirstStartSavesTheShippedVersionAndTheSecondStartIsNoInstallation) {
    const int version = shippedVersion();
    ASSERT_GT(version, 0);
    std::string log;
    ASSERT_EQ(run(log), 0) << log;
    EXPECT_TRUE(hasLine(log, "[info] [Database::versionCheck] First Installation.\n")) << log;
    EXPECT_TRUE(hasLine(log, "[info] [BaseDataSO::reset]\n")) << log;
    EXPECT_EQ(host::Files::readAll(saveFile()), Vantor::encodeSaveRecord(resetText(version)));

    ASSERT_EQ(run(log), 0) << log;
    EXPECT_FALSE(hasLine(log, "First Installation.")) << log;
    EXPECT_TRUE(hasLine(log, "[info] [Database::versionCheck] Version: '" + std::to_string(version) +
                                 "' Version(Major 3 Digits): '" + std::to_string(version / 1000) + "'\n"))
        << log;
    EXPECT_TRUE(hasLine(log, "[info] [Database::Awake] Database is working on Device Mode.\n")) << log;
    EXPECT_FALSE(hasLine(log, "[info] [BaseDataSO::reset]")) << log;
    EXPECT_EQ(host::Files::readAll(saveFile()), Vantor::encodeSaveRecord(resetText(version)));
}

TEST_F(ProgramStartTest, CorruptedSaveFileIsMovedAsideAndTheStartGoesOn) {
    std::string log;
    ASSERT_EQ(run(log), 0) << log;
    const std::string corrupt = Vantor::encodeSaveRecord(resetText(shippedVersion())).substr(0, 40);
    std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << corrupt;

    ASSERT_EQ(run(log), 0) << log;
    const auto broken = filesStartingWith("DataSO_0.sdata.broken-");
    ASSERT_EQ(broken.size(), 1u) << log;
    EXPECT_EQ(host::Files::readAll(saveDir() + "/" + broken[0]), corrupt);
    EXPECT_TRUE(hasLine(log, "[error] [Database::loadGame] save file '" + saveFile() +
                                 "': save record truncated; moved to '" + saveDir() + "/" + broken[0] + "'\n"))
        << log;
    EXPECT_FALSE(hasLine(log, "[info] [BaseDataSO::reset]")) << log;
}

// The player's progress survives a save file broken by one appended byte: the broken bytes are
// kept aside, the backup is loaded, and after one more level the save is at most one level lower
// than before.
TEST_F(ProgramStartTest, OneAppendedByteCostsAtMostOneLevel) {
    std::string log, output;
    ASSERT_EQ(run("--autoplay --frames 1600 --data-dir '" + dataDir() + "'", log, &output), 0) << output;
    const int reached = savedLevel();
    ASSERT_GE(reached, 3) << output;
    std::string broken = *host::Files::readAll(saveFile());
    broken += 'x';
    std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << broken;

    ASSERT_EQ(run("--autoplay --frames 700 --data-dir '" + dataDir() + "'", log, &output), 0) << output;
    ASSERT_GE(count(output, ": completed"), 1) << output;
    const auto aside = filesStartingWith("DataSO_0.sdata.broken-");
    ASSERT_EQ(aside.size(), 1u) << log;
    EXPECT_EQ(host::Files::readAll(saveDir() + "/" + aside[0]), broken);
    EXPECT_GE(savedLevel(), reached - 1) << output;
    EXPECT_EQ(count(log, "[warning] [Database::loadGame] save file '" + saveFile() +
                             "' cannot be loaded: its backup '" + saveFile() + ".bak' is loaded instead"),
              1)
        << log;
}

// A 1 GiB save file (sparse, so the test stays small) is refused unread, with its size.
TEST_F(ProgramStartTest, HugeSaveFileIsRefusedWithItsSize) {
    std::string log;
    ASSERT_EQ(run(log), 0) << log;
    fs::resize_file(saveFile(), std::uintmax_t{1} << 30);

    ASSERT_EQ(run(log), 0) << log;
    EXPECT_EQ(count(log, "[error] [Database::loadGame] save file '" + saveFile() +
                             "': 1073741824 bytes, larger than the limit of 1048576 bytes; moved to '"),
              1)
        << log;
    EXPECT_EQ(filesStartingWith("DataSO_0.sdata.broken-").size(), 1u);
}

// The user's own data directory cannot be written (no --data-dir): the game plays, and every
// save says that it failed, with the file and the reason.
TEST_F(ProgramStartTest, UnusableUserDataDirectoryLogsEveryFailedSave) {
    const std::string notADirectory = _dir.path() + "/xdg";
    std::ofstream(notADirectory) << "a file";
    std::string log, output;
    ASSERT_EQ(run("--autoplay --frames 1100", log, &output, "XDG_DATA_HOME='" + notADirectory + "'"), 0) << output;
    const int levels = count(output, ": completed");
    ASSERT_GE(levels, 1) << output;
    const std::string file = notADirectory + "/hatchway/savedata/DataSO_0.sdata";
    EXPECT_EQ(count(log, "[error] [Database::Awake] Progress is not being saved: the save directory '" + notADirectory +
                             "/hatchway/savedata/' cannot be written: Not a directory\n"),
              1)
        << log;
    // The first installation's save, then one per completed level.
    EXPECT_EQ(count(log, "[error] [Database::saveGame] save file '" + file + "' cannot be written: "), levels + 1)
        << log;
}

}  // namespace
}  // namespace persistence_tests
