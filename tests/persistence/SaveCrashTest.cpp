// A game killed at random moments while it saves leaves every save file holding a complete
// record, old or new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>

#include "PersistenceFixture.h"
#include "persistence/SaveFile.h"

namespace persistence_tests {
namespace {

class SaveCrashTest : public PersistenceWorld {};

// Runs in the forked child: saves with a new level each time until killed, and reports on
// `ready` once the first pass is complete.
[[noreturn]] void saveForever(Database& db, DataSO& data, int ready) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int n = 0; n < 1'000'000; ++n) {
        // Levels of different lengths, so that old and new records differ in size too.
        data.level = n % 2 ? 7 : 1'000'000 + n;
        db.saveGame();
        if (n == 0 && ::write(ready, "s", 1) != 1) ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(SaveCrashTest, KilledSaveLeavesCompleteRecords) {
    writeDataAsset("DataSO", 1, 101000);
    writeDataAsset("Extra", 1, 0);
    writeVersionTemplate({});
    writeBootScene({"data/DataSO.json", "data/Extra.json", "data/DataSO.json"});
    ASSERT_TRUE(loadBoot());
    Database& db = *database();
    DataSO& data = *dataAsset();

    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    for (int iteration = 0; iteration < 100; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            saveForever(db, data, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        const bool saved = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(saved) << "the child failed before its first complete save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        for (const char* file : {"DataSO_0.sdata", "DataSO_1.sdata", "DataSO_2.sdata"}) {
            SCOPED_TRACE(file);
            DataSO loaded;
            ASSERT_NO_THROW(Vantor::SaveFile::applyText(loaded, Vantor::SaveFile::readText(savePath(file)), file));
            EXPECT_TRUE(loaded.level == 7 || loaded.level >= 1'000'000 || loaded.level == 1) << loaded.level;
        }
    }
}

}  // namespace
}  // namespace persistence_tests
