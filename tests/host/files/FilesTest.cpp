/*
 * Exercises the file helpers against a real file system: where persistent data goes, atomic
 * replacement, whole and bounded reads, directories, and renaming that refuses to overwrite. Tests
 * that touch files work in a TempDir of their own and set up their starting files with plain
 * stream writes, so the setup does not depend on the helpers' own writing. Failures are checked
 * along with what they leave behind, since a refused operation must not change or add files. The
 * tests of the data path also depend on process-wide state, the environment and the override,
 * which they put back.
 */
#include "host/files/Files.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using host::Files;

namespace {

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller goes on.
void writePlain(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sets an environment variable for the lifetime of the object and then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied at once, because the pointer from getenv may stop being valid when the variable
        // is changed below.
        if (const char* old = std::getenv(name)) _old = old;
        // A null value means that the variable is to be unset for the lifetime of the object.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional records that the variable did not exist, which differs from existing
        // with an empty value.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(FilesTest, PersistentDataPathResolution) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The override comes first and is used without the program's folder appended; then an absolute
    // XDG path, then HOME. Trailing slashes are dropped before joining, so "/x/data/" does not
    // give a double slash, but the root must survive trimming: an override of "/" stays "/". With
    // neither variable set the result is a relative path.
    const Case cases[] = {
        {"", "/x/data", "/home/u", "/x/data/hatchway"},
        {"", "/x/data/", "/home/u", "/x/data/hatchway"},
        {"", "/", "/home/u", "/hatchway"},
        {"", nullptr, "/home/u", "/home/u/.local/share/hatchway"},
        {"", nullptr, "/home/u//", "/home/u/.local/share/hatchway"},
        {"", nullptr, "/", "/.local/share/hatchway"},
        {"", "", "/home/u", "/home/u/.local/share/hatchway"},               // empty counts as unset
        {"", "relative/data", "/home/u", "/home/u/.local/share/hatchway"},  // relative is ignored
        {"", nullptr, nullptr, ".local/share/hatchway"},
        {"/tmp/run", "/x/data", "/home/u", "/tmp/run"},  // --data-dir wins
        {"/tmp/run//", nullptr, "/home/u", "/tmp/run"},
        {"rel/dir/", nullptr, "/home/u", "rel/dir"},
        {"/", nullptr, "/home/u", "/"},
    };
    for (const Case& c : cases) {
        // Null entries are replaced by a text, since a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string("override '") + c.overrideDir + "' xdg '" + (c.xdg ? c.xdg : "(unset)") + "' home '" +
                     (c.home ? c.home : "(unset)") + "'");
        EXPECT_EQ(Files::resolvePersistentDataPath(c.overrideDir, c.xdg, c.home), c.expected);
    }
}

TEST(FilesTest, PersistentDataPathFollowsEnvironmentUntilOverridden) {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(Files::persistentDataPath(), "/srv/xdg/hatchway");

    Files::setPersistentDataPath("/tmp/elsewhere/");
    EXPECT_EQ(Files::persistentDataPath(), "/tmp/elsewhere");

    // An empty path lifts the override, which would otherwise stay in force for later tests in the
    // same process. The variable unset next is restored when xdg is destroyed.
    Files::setPersistentDataPath("");
    ::unsetenv("XDG_DATA_HOME");
    // The new environment is seen without any further call, so the path is not fixed at its first
    // use.
    EXPECT_EQ(Files::persistentDataPath(), "/home/someone/.local/share/hatchway");
}

TEST(FilesTest, WriteAtomicReplacesWholeContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("save.sdata");
    ASSERT_TRUE(Files::writeAtomic(path, "a much longer first content"));
    // Shorter than the first content and with a NUL inside; the explicit length keeps the two
    // bytes after it.
    ASSERT_TRUE(Files::writeAtomic(path, std::string("sh\0rt", 5)));

    EXPECT_EQ(Files::readAll(path), std::string("sh\0rt", 5));  // no tail of the longer content
    EXPECT_EQ(Files::listDirectory(dir.path()), std::vector<std::string>{"save.sdata"});
}

TEST(FilesTest, WriteAtomicFailsWithoutSideEffects) {
    TempDir dir;
    // A missing parent directory is an error and is not created on the way.
    EXPECT_FALSE(Files::writeAtomic(dir.file("missing/save.sdata"), "x"));
    EXPECT_FALSE(Files::exists(dir.file("missing")));

    // A directory in the way is neither replaced nor left with a temporary file beside it.
    ASSERT_TRUE(Files::createDirectories(dir.file("taken")));
    EXPECT_FALSE(Files::writeAtomic(dir.file("taken"), "x"));
    EXPECT_TRUE(Files::isDirectory(dir.file("taken")));
    EXPECT_EQ(Files::listDirectory(dir.path()), std::vector<std::string>{"taken"});
}

TEST(FilesTest, WriteAtomicRemovesOnlyLeftoversOfDeadWriters) {
    // A child that exits at once supplies a process id that did exist and is now dead.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    // _exit skips the exit handlers and stream buffers that the child inherited from the test
    // program.
    if (dead == 0) ::_exit(0);
    // Until it is reaped, an ended child still occupies its process id and could pass for a
    // running writer.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    // The name is made of a dot, the target's name, the writer's process id, a number and .tmp;
    // the cleanup has to recognise this form.
    const std::string deadLeftover = ".save.sdata." + std::to_string(dead) + "-3.tmp";
    // Each of these misses one condition for removal: a dead writer, the same target, or the form
    // of a temporary name.
    const std::string otherFiles[] = {
        ".save.sdata." + std::to_string(::getpid()) + "-999999.tmp",  // a writer still running
        ".other." + std::to_string(dead) + "-0.tmp",                  // another file's leftover
        ".save.sdata.notes",
        "save.sdata.bak",
    };

    TempDir dir;
    writePlain(dir.file(deadLeftover), "half a rec");
    for (const auto& name : otherFiles) writePlain(dir.file(name), "keep");
    ASSERT_TRUE(Files::writeAtomic(dir.file("save.sdata"), "record"));

    EXPECT_FALSE(Files::exists(dir.file(deadLeftover)));
    for (const auto& name : otherFiles) EXPECT_TRUE(Files::exists(dir.file(name))) << name;
}

TEST(FilesTest, ReadAll) {
    TempDir dir;
    EXPECT_EQ(Files::readAll(dir.file("missing")), std::nullopt);
    // A directory can be opened but has no content to read, so it too gives no value.
    EXPECT_EQ(Files::readAll(dir.path()), std::nullopt);

    writePlain(dir.file("empty"), "");
    EXPECT_EQ(Files::readAll(dir.file("empty")), std::string());  // present but empty, not missing

    std::string allBytes;
    // 76800 bytes, every byte value 300 times, so zero bytes and line breaks must come through
    // unchanged.
    for (int i = 0; i < 256 * 300; ++i) allBytes += static_cast<char>(i % 256);
    writePlain(dir.file("bytes"), allBytes);
    EXPECT_EQ(Files::readAll(dir.file("bytes")), allBytes);
}

TEST(FilesTest, DirectoriesAndRemoval) {
    TempDir dir;
    EXPECT_TRUE(Files::createDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(Files::createDirectories(dir.file("a/b/c")));  // already there is fine
    EXPECT_TRUE(Files::isDirectory(dir.file("a/b")));

    writePlain(dir.file("a/file"), "x");
    EXPECT_FALSE(Files::isDirectory(dir.file("a/file")));
    // A plain file in the middle of the path cannot become a directory.
    EXPECT_FALSE(Files::createDirectories(dir.file("a/file/sub")));

    // The comparison depends on order, which the file system does not promise, and the entries "."
    // and ".." must be left out.
    EXPECT_EQ(Files::listDirectory(dir.file("a")), (std::vector<std::string>{"b", "file"}));
    EXPECT_EQ(Files::listDirectory(dir.file("a/file")), std::nullopt);
    EXPECT_EQ(Files::listDirectory(dir.file("none")), std::nullopt);

    EXPECT_FALSE(Files::remove(dir.file("a/b")));  // not empty
    EXPECT_TRUE(Files::remove(dir.file("a/file")));
    EXPECT_FALSE(Files::exists(dir.file("a/file")));
    EXPECT_FALSE(Files::remove(dir.file("a/file")));
}

// A bounded read refuses a file above the limit before reading it and says what was wrong.
TEST(FilesTest, ReadAtMostRefusesLargerFilesAndSaysWhy) {
    TempDir dir;
    // The limit is inclusive: with 10 allowed, ten bytes are read and eleven are refused.
    writePlain(dir.file("ten"), std::string(10, 'x'));
    writePlain(dir.file("eleven"), std::string(11, 'x'));
    ASSERT_TRUE(Files::createDirectories(dir.file("folder")));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a read that
    // did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        // At most one flag is set per case, so callers can tell the causes apart without parsing
        // the error text. A path that runs through a plain file counts as missing.
        bool missing, notRegular, tooLarge;
        std::string error;
    } cases[] = {
        {"ten", std::string(10, 'x'), false, false, false, ""},
        {"eleven", std::nullopt, false, false, true, "11 bytes, larger than the limit of 10 bytes"},
        {"none", std::nullopt, true, false, false, "No such file or directory"},
        {"ten/below", std::nullopt, true, false, false, "Not a directory"},
        {"folder", std::nullopt, false, true, false, "a directory"},
        {"fifo", std::nullopt, false, true, false, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files::BoundedRead read = Files::readAtMost(dir.file(c.name), 10);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.notRegular, c.notRegular);
        EXPECT_EQ(read.tooLarge, c.tooLarge);
        EXPECT_EQ(read.error, c.error);
        if (c.tooLarge) {
            // Reports the real size of the refused file, not the limit.
            EXPECT_EQ(read.size, 11u);
        }
    }
}

TEST(FilesTest, RenameNoReplaceNeverOverwrites) {
    TempDir dir;
    writePlain(dir.file("a"), "first");
    writePlain(dir.file("b"), "second");
    std::error_code error;
    EXPECT_FALSE(Files::renameNoReplace(dir.file("a"), dir.file("b"), error));
    // The specific code lets a caller tell a taken name from other failures; both files must keep
    // their content.
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(Files::readAll(dir.file("a")), "first");
    EXPECT_EQ(Files::readAll(dir.file("b")), "second");

    EXPECT_TRUE(Files::renameNoReplace(dir.file("a"), dir.file("c"), error));
    // The same variable still held file_exists from the call above, so success has to clear it.
    EXPECT_FALSE(error);
    EXPECT_FALSE(Files::exists(dir.file("a")));
    EXPECT_EQ(Files::readAll(dir.file("c")), "first");
}

TEST(FilesTest, WritableDirectoryCheckCreatesOrSaysWhy) {
    TempDir dir;
    writePlain(dir.file("file"), "x");
    // The first case creates both levels and the second finds them in place. The /proc case fails
    // even for root, since directories cannot be made there, so it does not depend on the user
    // running the test.
    struct Case {
        std::string path;
        bool ok;
        std::string reason;
    } cases[] = {
        {dir.file("new/nested"), true, ""},
        {dir.file("new/nested/"), true, ""},
        {dir.file("file"), false, "Not a directory"},
        {dir.file("file/"), false, "Not a directory"},
        {dir.file("file/below"), false, "Not a directory"},
        {"/proc/hatchway-no-such-dir", false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::error_code error;
        EXPECT_EQ(Files::checkWritableDirectory(c.path, error), c.ok);
        // A cleared error stands for an empty reason, so the successful cases also prove that no
        // error is reported.
        EXPECT_EQ(error ? error.message() : std::string(), c.reason);
    }
    // The probe file does not stay behind.
    EXPECT_EQ(Files::listDirectory(dir.file("new/nested")), std::vector<std::string>{});
}

// One error variable serves all three calls: each failure must overwrite the previous reason, and
// the final success must clear it.
TEST(FilesTest, WriteAtomicSaysWhyItFailed) {
    TempDir dir;
    ASSERT_TRUE(Files::createDirectories(dir.file("taken")));
    std::error_code error;
    EXPECT_FALSE(Files::writeAtomic(dir.file("missing/save.sdata"), "x", error));
    EXPECT_EQ(error.message(), "No such file or directory");
    EXPECT_FALSE(Files::writeAtomic(dir.file("taken"), "x", error));
    EXPECT_EQ(error.message(), "Is a directory");
    EXPECT_TRUE(Files::writeAtomic(dir.file("save.sdata"), "x", error));
    EXPECT_FALSE(error);
}
