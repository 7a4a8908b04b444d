// The host's file access: the persistent data directory and the few file operations the layers
// above need (save files, preferences). Plain bytes in and out; I/O errors come back as false or
// nullopt, never as exceptions. Depends on nothing but the operating system (and the engine
// context, which holds the data directory).
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
    static std::string resolvePersistentDataPath(std::string_view overrideDir,
                                                 const char* xdgDataHome, const char* home);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Creates the directory and its missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

    // The whole content of a regular file; nullopt when it is missing, a directory or unreadable.
    static std::optional<std::string> readAll(const std::string& path);

    // Replaces the file's content so that at every moment, crash or power loss included, the file
    // holds either its old or its new complete content: the bytes go to a temporary file in the
    // same directory, which is synced, renamed over `path`, and then the directory is synced.
    // The parent directory must exist. The temporary file is ".<name>.<pid>-<n>.tmp"; one left
    // behind by a killed writer never stops a later write, and the next successful write of the
    // same file removes it once its process is gone.
    static bool writeAtomic(const std::string& path, std::string_view bytes);

    // Removes a file or an empty directory; true when something was removed.
    static bool remove(const std::string& path);

    // Names (not paths) of the entries of a directory, sorted bytewise, without "." and "..";
    // nullopt when `path` is not a readable directory.
    static std::optional<std::vector<std::string>> listDirectory(const std::string& path);
};

}  // namespace host
