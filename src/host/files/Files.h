// The host's file access: the persistent data directory and the few file operations the layers
// above need (save files, preferences). Plain bytes in and out; I/O errors come back as false or
// nullopt, never as exceptions. Depends on nothing but the operating system (and the engine
// context, which holds the data directory).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace host {

class Files {
public:
    // Directory that survives between runs; never ends with a slash (except the root "/"), so
    // callers append "/savedata/" and the like. It is not created by asking for it.
    // Resolution: the override of setPersistentDataPath, else $XDG_DATA_HOME/hatchway when that
    // variable holds an absolute path, else $HOME/.local/share/hatchway. The override belongs to
    // the calling thread's engine context (each Engine, each test world has its own).
    static std::string persistentDataPath();
    // The program's --data-dir, used as given (a relative one stays relative to the working
    // directory). An empty string goes back to the environment's directory.
    static void setPersistentDataPath(std::string_view dir);
    // The resolution rule above as a pure function of its inputs (null means "not set").
    static std::string resolvePersistentDataPath(std::string_view overrideDir, const char* xdgDataHome,
                                                 const char* home);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Creates the directory and its missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);
    // The same, with the reason in `error` when it does not (a file in the way: "Not a directory").
    static bool createDirectories(const std::string& path, std::error_code& error);
    // Whether files can be made in `dir`: creates it when missing, then creates and removes a
    // probe file in it (so a read-only file system is found even by a privileged user). On false,
    // `error` says why.
    static bool checkWritableDirectory(const std::string& dir, std::error_code& error);

    // The whole content of a regular file; nullopt when it is missing, a directory or unreadable.
    static std::optional<std::string> readAll(const std::string& path);

    // A regular file of at most `maxBytes` bytes, read whole. A larger file is refused before it
    // is read (`tooLarge`, with its size), so a huge file costs neither time nor memory.
    struct BoundedRead {
        std::optional<std::string> bytes;  // nullopt on failure
        std::string error;                 // why, for a message: "No such file or directory"
        bool missing = false;              // nothing at `path`
        bool notRegular = false;           // a directory, a FIFO, a device
        bool tooLarge = false;
        std::size_t size = 0;  // the file's size in bytes when it was refused as too large
    };
    static BoundedRead readAtMost(const std::string& path, std::size_t maxBytes);

    // Replaces the file's content so that at every moment, crash or power loss included, the file
    // holds either its old or its new complete content: the bytes go to a temporary file in the
    // same directory, which is synced, renamed over `path`, and then the directory is synced.
    // The parent directory must exist. The temporary file is ".<name>.<pid>-<n>.tmp"; one left
    // behind by a killed writer never stops a later write, and the next successful write of the
    // same file removes it once its process is gone.
    static bool writeAtomic(const std::string& path, std::string_view bytes);
    // The same, with the reason of a failure in `error` ("No space left on device").
    static bool writeAtomic(const std::string& path, std::string_view bytes, std::error_code& error);

    // Renames `from` to `to` but never replaces an existing `to` (error "File exists" then).
    static bool renameNoReplace(const std::string& from, const std::string& to, std::error_code& error);

    // Removes a file or an empty directory; true when something was removed.
    static bool remove(const std::string& path);

    // Names (not paths) of the entries of a directory, sorted bytewise, without "." and "..";
    // nullopt when `path` is not a readable directory.
    static std::optional<std::vector<std::string>> listDirectory(const std::string& path);
};

}  // namespace host
