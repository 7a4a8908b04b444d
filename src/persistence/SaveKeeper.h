// SaveKeeper: how a save file keeps the player's progress through broken files, full disks and
// kills. Every save keeps the file's previous good content as "<name>.sdata.bak"; a file that
// cannot be loaded is moved aside as "<name>.sdata.broken-<UTC time>" (never deleted or
// overwritten by the game) and its backup is loaded instead when that decodes. A player loses at
// most the last save, never the whole progress. Depends on SaveFile (format, paths), host files
// and the engine context's wall clock (the stamp); every line it logs names the files.
//
// A save runs: keep the old good file as the backup (written atomically), then replace the file
// atomically (SaveFile::writeText). A kill at any point leaves the new file, the old file, or -
// when the file was broken and had been moved aside - the backup, each complete and decodable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

class SaveKeeper {
public:
    struct Loaded {
        std::optional<std::string> text;  // the JSON text of the file, or of its backup
        bool existed = false;             // the file or its backup was there, loadable or not
        bool fromBackup = false;
    };
    // Reads the save file at `path`, each file once. A file that cannot be loaded (unreadable,
    // larger than SaveFile::kMaxBytes, a broken envelope, no JSON object) is moved aside with an
    // error line naming both paths; then the backup is tried the same way. Lines begin with `who`
    // ("[Database::loadGame]").
    static Loaded load(const std::string& path, std::string_view who);

    // Replaces the file at `path` with the envelope around `text`, first keeping its current
    // content as the backup when that decodes and differs from `text`. A current file that does
    // not decode is moved aside instead (the backup stays as it was); when it cannot be moved,
    // nothing is written. False, with an error line naming the file and the reason, when the file
    // was not written.
    static bool save(const std::string& path, std::string_view text, std::string_view who);
};

}  // namespace Vantor
