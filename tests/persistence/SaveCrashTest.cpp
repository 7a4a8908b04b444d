// A game killed at random moments while it saves leaves, for every save file, the new file, the
// old file, or - when the old file was broken and had been moved aside - the backup, complete
// and decodable; the load finds one of them. Every backup left behind decodes too.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "PersistenceFixture.h"
#include "host/files/Files.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveKeeper.h"

namespace persistence_tests {
namespace {

class SaveCrashTest : public PersistenceWorld {};

// Runs in the forked child: reports on `ready`, then saves with a new level each time until
// killed. With `readyAfterFirstSave` the report follows the first complete pass instead.
[[noreturn]] void saveForever(Database& db, DataSO& data, int ready, bool readyAfterFirstSave) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!readyAfterFirstSave && ::write(ready, "s", 1) != 1) ::_exit(3);
    for (int n = 0; n < 1'000'000; ++n) {
        // Levels of different lengths, so that old and new records differ in size too.
        data.level = n % 2 ? 7 : 1'000'000 + n;
        db.saveGame();
        if (readyAfterFirstSave && n == 0 && ::write(ready, "s", 1) != 1) ::_exit(3);
    }
    ::_exit(0);
}

bool plausible(int level) { return level == 7 || level >= 1'000'000 || level == 1 || level == 3; }

struct CrashCase {
    const char* name;
    bool breakBeforeEachTrial;  // the file is broken when the child starts: its save moves it aside
    int iterations;
    int maxDelayMicroseconds;
};

class SaveCrash : public SaveCrashTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(SaveCrash, KilledSaveLeavesALoadableFileOrBackup) {
    const CrashCase& c = GetParam();
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 1, 0);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json", "data/DataSO.json"});
    ASSERT_TRUE(loadBoot());
    Database& db = *database();
    DataSO& data = *dataAsset();
    const char* files[] = {"DataSO_0.sdata", "DataSO_1.sdata", "DataSO_2.sdata"};
    data.level = 3;
    dataAsset("Extra")->level = 3;
    ASSERT_TRUE(db.saveGame());  // every file has a good backup from here on

    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicroseconds(0, c.maxDelayMicroseconds);
    for (int iteration = 0; iteration < c.iterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        if (c.breakBeforeEachTrial)
            for (const char* file : files)
                if (auto bytes = rawSave(file)) writeRawSave(file, *bytes + "x");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            saveForever(db, data, ready[1], !c.breakBeforeEachTrial);
        }
        ::close(ready[1]);
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "the child failed before it began to save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        for (const char* file : files) {
            SCOPED_TRACE(file);
            const std::string path = savePath(file);
            if (auto backup = rawSave(std::string(file) + ".bak")) {
                DataSO kept;
                ASSERT_NO_THROW(Vantor::SaveFile::applyText(kept, Vantor::SaveFile::readText(path + ".bak"), file));
                EXPECT_TRUE(plausible(kept.level)) << kept.level;
            }
            // What the next start loads: the file, or its backup when the file is missing. Only
            // files broken on purpose may be moved aside, never one the save was writing.
            const int brokenBefore = int(saveFiles().size());
            Vantor::SaveKeeper::Loaded loaded = Vantor::SaveKeeper::load(path, "[SaveCrashTest]");
            ASSERT_TRUE(loaded.text) << log().dump();
            if (!c.breakBeforeEachTrial) {
                EXPECT_FALSE(loaded.fromBackup);
                EXPECT_EQ(int(saveFiles().size()), brokenBefore) << "nothing was moved aside";
            }
            DataSO loadedData;
            ASSERT_NO_THROW(Vantor::SaveFile::applyText(loadedData, *loaded.text, file));
            EXPECT_TRUE(plausible(loadedData.level)) << loadedData.level;
            // The next trial starts from a complete file, as the next start of the game would.
            if (!rawSave(file)) writeSave(file, *loaded.text);
        }
    }
}

const CrashCase crashCases[] = {
    {"WhileSaving", false, 100, 3000},
    {"WhileMovingABrokenFileAside", true, 80, 3000},
};

INSTANTIATE_TEST_SUITE_P(Kills, SaveCrash, ::testing::ValuesIn(crashCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace persistence_tests
