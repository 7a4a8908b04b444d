#include "host/files/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "host/context/EngineContext.h"
#include "host/files/FileSync.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppDirName = "hatchway";
// Keeps ".<name>.<pid>-<n>.tmp" below the 255-byte name limit of common file systems.
constexpr std::size_t kMaxTempStemBytes = 200;

// The engine context's data directory (--data-dir), when one was set.
struct DataDirectory {
    std::optional<std::string> path;
};
std::optional<std::string>& overridePath() { return EngineContext::current().state<DataDirectory>().path; }

std::string withoutTrailingSlashes(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    return std::string(dir);
}

std::string join(std::string base, std::string_view relative) {
    if (base.empty() || base.back() != '/') base += '/';
    base += relative;
    return base;
}

// HOME is normally set; when it is not (daemons, stripped environments) the password database
// still knows the user's home.
std::string homeFromPasswordDatabase() {
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir)
        return {};
    return result->pw_dir;
}

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

bool writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // EINVAL: the file system has no sync for this kind of file (often directories); the
        // rename is still atomic there, only not yet durable.
        return errno == EINVAL || errno == ENOTSUP;
    }
    return true;
}

std::string tempPrefix(const std::string& stem) { return "." + stem + "."; }
constexpr std::string_view kTempSuffix = ".tmp";

// The writer's process id in a temporary file name "<prefix><pid>-<n>.tmp"; 0 if not such a name.
pid_t tempWriter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kTempSuffix.size());
    std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    pid_t pid = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    for (char c : name.substr(dash + 1))
        if (c < '0' || c > '9') return 0;
    return pid;
}

// Removes the temporary files of writers killed before their rename. A file whose process still
// runs is left alone: it may be a write in progress (or its id was reused, which costs nothing).
void removeLeftovers(const std::string& dir, const std::string& prefix) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        pid_t pid = tempWriter(name, prefix);
        if (pid != 0 && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = syncFd(fd);
    ::close(fd);
    return ok;
}

}  // namespace

std::string Files::resolvePersistentDataPath(std::string_view overrideDir, const char* xdgDataHome, const char* home) {
    if (!overrideDir.empty()) return withoutTrailingSlashes(overrideDir);
    // The XDG base directory rules say a relative XDG_DATA_HOME is ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return join(withoutTrailingSlashes(xdgDataHome), kAppDirName);
    std::string base = home && home[0] ? withoutTrailingSlashes(home) : std::string();
    std::string data = base.empty() ? std::string(".local/share") : join(base, ".local/share");
    return join(data, kAppDirName);
}

std::string Files::persistentDataPath() {
    if (const auto& path = overridePath()) return *path;
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (!home || !home[0]) {
        fallbackHome = homeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    return resolvePersistentDataPath({}, std::getenv("XDG_DATA_HOME"), home);
}

void Files::setPersistentDataPath(std::string_view dir) {
    if (dir.empty())
        overridePath().reset();
    else
        overridePath() = withoutTrailingSlashes(dir);
}

bool Files::exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool Files::createDirectories(const std::string& path) {
    std::error_code error;
    return createDirectories(path, error);
}

bool Files::createDirectories(const std::string& path, std::error_code& error) {
    error.clear();
    fs::create_directories(path, error);
    if (isDirectory(path)) {
        error.clear();
        return true;
    }
    // Something other than a directory in the way reads the same with or without a final slash.
    if (!error || error == std::errc::file_exists) error = std::make_error_code(std::errc::not_a_directory);
    return false;
}

bool Files::checkWritableDirectory(const std::string& dir, std::error_code& error) {
    if (!createDirectories(dir, error)) return false;
    const std::string probe = join(dir, ".write-probe." + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // A probe left by a killed process of the same id: take it over.
        ::unlink(probe.c_str());
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        error = lastError();
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    error.clear();
    return true;
}

std::optional<std::string> Files::readAll(const std::string& path) {
    // O_NONBLOCK keeps a FIFO placed at a save path from blocking the game; it is then refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

Files::BoundedRead Files::readAtMost(const std::string& path, std::size_t maxBytes) {
    BoundedRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.missing = errno == ENOENT || errno == ENOTDIR;  // no directory, no file
        result.notRegular = errno == EISDIR || errno == ENXIO;
        result.error = lastError().message();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = lastError().message();
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.notRegular = true;
        result.error = S_ISDIR(info.st_mode) ? "a directory" : "not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.tooLarge = true;
        result.size = static_cast<std::size_t>(info.st_size);
        result.error =
            std::to_string(info.st_size) + " bytes, larger than the limit of " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return result;
    }
    // The file may still grow while it is read: stop one chunk past the limit.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    while (content.size() <= maxBytes) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = lastError().message();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (content.size() > maxBytes) {
        result.tooLarge = true;
        result.size = content.size();
        result.error = "more than " + std::to_string(maxBytes) + " bytes, larger than the limit";
        return result;
    }
    result.bytes = std::move(content);
    return result;
}

bool Files::writeAtomic(const std::string& path, std::string_view bytes) {
    std::error_code error;
    return writeAtomic(path, bytes, error);
}

bool Files::writeAtomic(const std::string& path, std::string_view bytes, std::error_code& error) {
    error.clear();
    fs::path target(path);
    if (!target.has_filename()) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    std::string dir = target.parent_path().string();
    if (dir.empty()) dir = ".";
    std::string stem = target.filename().string().substr(0, kMaxTempStemBytes);

    // The process id keeps writers in different processes apart, the counter writes within one;
    // O_EXCL makes a leftover of a dead process with a reused id a name to skip, not to reuse.
    static std::atomic<unsigned> counter{0};
    const std::string prefix = tempPrefix(stem);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = join(dir, prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
                             std::string(kTempSuffix));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = lastError();
            return false;
        }
    }
    if (fd < 0) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }

    bool ok = writeFully(fd, bytes) && syncFd(fd);
    if (!ok) error = lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastError();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename may still be lost on power failure, bringing back the old content.
    bool synced = syncDirectory(dir);
    if (!synced) error = lastError();
    removeLeftovers(dir, prefix);
    if (synced) afterDurableWrite(path);
    return synced;
}

bool Files::renameNoReplace(const std::string& from, const std::string& to, std::error_code& error) {
    error.clear();
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        afterDurableWrite(to);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error = lastError();
        return false;
    }
#endif
    // No such flag here (the browser's file system, an old kernel, a file system without it): a
    // check first, enough because the game is the only writer of its files.
    if (exists(to)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = lastError();
        return false;
    }
    afterDurableWrite(to);
    return true;
}

bool Files::remove(const std::string& path) {
    std::error_code error;
    return fs::remove(path, error) && !error;
}

std::optional<std::vector<std::string>> Files::listDirectory(const std::string& path) {
    std::error_code error;
    fs::directory_iterator it(path, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    // A failing increment sets `error` and turns `it` into the end iterator.
    for (; it != fs::directory_iterator(); it.increment(error)) names.push_back(it->path().filename().string());
    if (error) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace host
