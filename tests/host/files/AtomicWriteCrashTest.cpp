// A writer killed at random moments must leave the old or the new complete save file behind.

#include "host/files/Files.h"
#include "persistence/SaveRecord.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

using host::Files;

namespace {

// Kills and reaps the writer however the test leaves its iteration.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : _pid(pid) {}
    ~ChildProcess() { killAndWait(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int killAndWait() {
        int status = 0;
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
            _pid = -1;
        }
        return status;
    }

private:
    pid_t _pid;
};

// Runs in the forked child: alternates the two records until killed, starting with the one that
// the file does not hold, and reports on `ready` once the first write is complete.
[[noreturn]] void runWriter(const std::string& path, const std::string& first, const std::string& second, int ready) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (long n = 0; n < 1'000'000; ++n) {
        if (!Files::writeAtomic(path, n % 2 == 0 ? first : second)) ::_exit(2);
        if (n == 0 && ::write(ready, "w", 1) != 1) ::_exit(3);
    }
    ::_exit(0);
}

}  // namespace

TEST(AtomicWriteCrashTest, KilledWriterLeavesOldOrNewRecord) {
    const std::string textA = R"({"level":1,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
                              R"("disableHaptic":false,"sound":true})";
    // Longer than one page, so that a write is several steps that a kill can fall between.
    const std::string textB = R"({"level":123456,"version":101000,"note":")" + std::string(20000, 'b') + R"("})";
    const std::string recordA = Vantor::encodeSaveRecord(textA);
    const std::string recordB = Vantor::encodeSaveRecord(textB);

    TempDir dir;
    const std::string path = dir.file("DataSO_0.sdata");
    ASSERT_TRUE(Files::writeAtomic(path, recordA));

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    for (int iteration = 0; iteration < 200; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        const bool holdsA = Files::readAll(path) == recordA;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            runWriter(path, holdsA ? recordB : recordA, holdsA ? recordA : recordB, ready[1]);
        }
        ChildProcess child(pid);
        ::close(ready[1]);
        char signal = 0;
        const bool wrote = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(wrote) << "the writer failed before its first complete write "
                              "(a leftover temporary file may be in its way)";

        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        int status = child.killAndWait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;

        auto content = Files::readAll(path);
        ASSERT_TRUE(content.has_value());
        auto decoded = Vantor::decodeSaveRecord(*content);
        ASSERT_TRUE(decoded.ok()) << Vantor::saveRecordErrorText(decoded.error);
        ASSERT_TRUE(decoded.text == textA || decoded.text == textB)
            << "file holds " << content->size() << " bytes of neither record";
    }

    // Many kills fall between creating the temporary file and the rename; the last write clears
    // what the dead writers left.
    ASSERT_TRUE(Files::writeAtomic(path, recordA));
    EXPECT_EQ(Files::readAll(path), recordA);
    EXPECT_EQ(Files::listDirectory(dir.path()), std::vector<std::string>{"DataSO_0.sdata"});
}
