/*
 * Loads and saves one save file with its backup as the fallback. Both entry points first let
 * examine() sort what is at the path into one of four states and then act on that state. load()
 * returns good text or turns to the backup, and save() secures the old good bytes before it
 * replaces the file. The files themselves are the only state kept between calls.
 */
#include "persistence/SaveKeeper.h"

#include <system_error>

#include "host/content/FieldsJson.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "persistence/SaveFile.h"

namespace Vantor {

using host::Files;
using host::Log;

namespace {

// What is at a save path now.
struct Examined {
    // NotAFile is separate from Broken because only a Broken file is moved aside; what is not a
    // regular file is reported and left where it is.
    enum class State { Missing, Good, Broken, NotAFile } state = State::Missing;
    // Kept beside the decoded text so that save() can write the backup as an exact copy without
    // encoding again.
    std::string bytes;    // the file as it is (Good)
    std::string text;     // its JSON text (Good)
    std::string message;  // "save file '<path>': <cause>" (Broken, NotAFile)
};

Examined examine(const std::string& path) {
    Examined e;
    Files::BoundedRead read = Files::readAtMost(path, SaveFile::kMaxBytes);
    if (read.missing) return e;
    if (read.notRegular) {
        e.state = Examined::State::NotAFile;
        e.message = "save file '" + path + "' cannot be read: " + read.error;
        return e;
    }
    // Set ahead of the checks, so each early return below reports Broken with its message; Good is
    // set only once both the envelope and the JSON check have passed.
    e.state = Examined::State::Broken;
    if (read.tooLarge) {
        e.message = "save file '" + path + "': " + read.error;
        return e;
    }
    if (!read.bytes) {
        e.message = "save file '" + path + "' cannot be read: " + read.error;
        return e;
    }
    try {
        e.text = SaveFile::decodeText(*read.bytes, path);
        std::string error;
        if (!host::isFieldsJsonObject(e.text, error)) {
            e.message = "save file '" + path + "': " + error;
            return e;
        }
    } catch (const SaveFileError& error) {
        e.message = error.what();
        return e;
    }
    e.state = Examined::State::Good;
    e.bytes = std::move(*read.bytes);
    return e;
}

// Moves a file that cannot be loaded out of the way, under a name no other file has. Logs the
// error with both paths (or why the file could not be moved); true when it was moved.
bool moveAside(const std::string& path, const std::string& message, std::string_view who) {
    const std::string stamped = SaveFile::brokenPath(path, host::EngineContext::current().wallClock().now());
    std::string target = stamped;
    std::error_code error;
    // Tries the plain stamp first, then "-2" up to "-100", a hundred names in all. Only a name
    // already taken leads to another try; a different error ends the loop at once. The rename must
    // not replace, or an earlier broken file would be lost.
    for (int n = 2; !Files::renameNoReplace(path, target, error); ++n) {
        if (error != std::errc::file_exists || n > 100) {
            Log::error(std::string(who) + " " + message + "; it cannot be moved to '" + target +
                       "': " + error.message());
            return false;
        }
        target = stamped + "-" + std::to_string(n);  // a second broken file within the same second
    }
    Log::error(std::string(who) + " " + message + "; moved to '" + target + "'");
    return true;
}

}  // namespace

SaveKeeper::Loaded SaveKeeper::load(const std::string& path, std::string_view who) {
    Loaded loaded;
    Examined file = examine(path);
    if (file.state == Examined::State::Good) {
        loaded.text = std::move(file.text);
        loaded.existed = true;
        return loaded;
    }
    // The result is not needed here: the backup is tried whether or not the broken file could be
    // moved.
    if (file.state == Examined::State::Broken) moveAside(path, file.message, who);
    if (file.state == Examined::State::NotAFile) Log::error(std::string(who) + " " + file.message);

    const std::string backup = SaveFile::backupPath(path);
    // Also examined when the main file is missing, because a save cut short after moving a broken
    // file aside leaves just the backup.
    Examined kept = examine(backup);
    // Lets the caller tell a first start from lost progress: no text with `existed` false means
    // neither file was there, no text with `existed` true means nothing present could be loaded.
    loaded.existed = file.state != Examined::State::Missing || kept.state != Examined::State::Missing;
    switch (kept.state) {
        case Examined::State::Missing:
            break;
        case Examined::State::Good:
            Log::warning(std::string(who) + " save file '" + path + "'" +
                         (file.state == Examined::State::Missing ? " is missing" : " cannot be loaded") +
                         ": its backup '" + backup + "' is loaded instead");
            loaded.text = std::move(kept.text);
            loaded.fromBackup = true;
            break;
        case Examined::State::Broken:
            moveAside(backup, kept.message, who);
            break;
        case Examined::State::NotAFile:
            Log::error(std::string(who) + " " + kept.message);
            break;
    }
    return loaded;
}

bool SaveKeeper::save(const std::string& path, std::string_view text, std::string_view who) {
    Examined old = examine(path);
    // A broken file that stays in place stops the save, since writing would overwrite it.
    if (old.state == Examined::State::Broken && !moveAside(path, old.message, who)) {
        Log::error(std::string(who) + " save file '" + path +
                   "' cannot be written: the broken file in its place cannot be moved aside");
        return false;
    }
    // Saving A, then B, then B again leaves A in the backup; without the comparison the third save
    // would replace it with B.
    if (old.state == Examined::State::Good && old.text != text) {
        // Unchanged content keeps the older backup: a save repeated without progress loses nothing.
        const std::string backup = SaveFile::backupPath(path);
        std::error_code error;
        // The old bytes must reach the backup before writeText() replaces them. A failure here is
        // logged, but the save goes on.
        if (!Files::writeAtomic(backup, old.bytes, error))
            Log::error(std::string(who) + " backup '" + backup + "' cannot be written: " + error.message());
    }
    std::string reason;
    if (!SaveFile::writeText(path, text, &reason)) {
        Log::error(std::string(who) + " save file '" + path + "' cannot be written: " + reason);
        return false;
    }
    return true;
}

}  // namespace Vantor
