/*
 * Runs the save cycle of the listed assets. awake() first reads each file into _startFiles, and
 * the migration and load then work from those texts instead of the disk. That read has to come
 * first, because versionCheck() and loadGame() also depend on the _anySaveFileExisted it sets.
 * Whatever is saved during the hook goes back into the kept texts through remember(), so a later
 * load in the same hook sees the newest state.
 */
#include "persistence/BaseDatabase.h"

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/files/Files.h"
#include "persistence/DBMigrationManager.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveKeeper.h"

HOST_REGISTER_COMPONENT(Vantor::BaseDatabase, "BaseDatabase", "Vantor::BaseDatabase");

namespace Vantor {

using host::Files;
using host::Log;

namespace {
constexpr const char* kLoadGame = "[Database::loadGame]";
}

void BaseDatabase::awake() {
    // The files read at the start serve the version check, the migration and the load; they are
    // let go however the hook ends.
    struct StartRead {
        BaseDatabase& db;
        ~StartRead() {
            db._startFiles.clear();
            // From here on savedText() reads the disk and remember() does nothing.
            db._starting = false;
        }
    } startRead{*this};
    readSaveFiles();
    checkSaveDirectory();
    if (versionCheck()) migrateDB();
    Log::info("[Database::Awake] Database is working on Device Mode.");
    loadGame();
}

void BaseDatabase::readSaveFiles() {
    _startFiles.clear();
    _anySaveFileExisted = false;
    const std::string directory = SaveFile::directory();
    for (std::size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = directory + SaveFile::fileName(*asset, i);
        const std::string legacy = directory + SaveFile::legacyFileName(*asset, i);
        std::string readFrom = path;
        // Only when the new name is still free: if both files exist, the new one is read and the
        // legacy one stays untouched.
        if (legacy != path && !Files::exists(path) && Files::exists(legacy)) {
            // Earlier builds put "::" in the names of namespaced types.
            std::error_code error;
            if (Files::renameNoReplace(legacy, path, error)) {
                Log::info(std::string(kLoadGame) + " save file '" + legacy + "' renamed to '" + path + "'");
            } else {
                Log::error(std::string(kLoadGame) + " save file '" + legacy + "' cannot be renamed to '" + path +
                           "': " + error.message());
                readFrom = legacy;
            }
        }
        SaveKeeper::Loaded loaded = SaveKeeper::load(readFrom, kLoadGame);
        // One existing file is enough, even if its text could not be loaded; this keeps a player
        // with damaged saves from being taken for a new one.
        _anySaveFileExisted = _anySaveFileExisted || loaded.existed;
        // Stored under the new path even when read from the legacy file, because savedText() and
        // remember() look entries up by that path.
        _startFiles.push_back({path, std::move(loaded.text)});
    }
    // Set last, once the list is complete, since it makes savedText() answer from the list.
    _starting = true;
}

void BaseDatabase::checkSaveDirectory() {
    const std::string directory = SaveFile::directory();
    std::error_code error;
    if (Files::checkWritableDirectory(directory, error)) return;
    // Not fatal: the hook goes on, and the flag stands until the next saveGame() replaces it with
    // its own result.
    _savingFails = true;
    Log::error("[Database::Awake] Progress is not being saved: the save directory '" + directory +
               "' cannot be written: " + error.message());
}

std::optional<std::string> BaseDatabase::savedText(const std::string& path) const {
    if (_starting)
        for (const StartFile& file : _startFiles)
            if (file.path == path) return file.text;
    return SaveKeeper::load(path, kLoadGame).text;  // a file outside the list, or after the start
}

bool BaseDatabase::versionCheck() {
    const std::int32_t previous = getPreviousVersionNumber();
    // A save without a readable version predates versions: older than any, so it is migrated.
    if (previous <= 0 && !_anySaveFileExisted) {
        Log::info("[Database::versionCheck] First Installation.");
        return false;
    }
    const std::int32_t current = getDBVersion();
    // Saved 100 against shipped 101 migrates, and so does a save read as 0. An equal or newer
    // save, such as 102 against 101, is loaded without migration.
    if (previous < current) {
        Log::info(fmt::format("[Database::versionCheck] UPDATE NEEDED! From Version 'v{0}' To Version: 'v{1}' ",
                              previous, current));
        return true;
    }
    // The integer division drops the last three digits: 101002 is logged with 101 as its major
    // part.
    Log::info(
        fmt::format("[Database::versionCheck] Version: '{0}' Version(Major 3 Digits): '{1}'", current, current / 1000));
    return false;
}

void BaseDatabase::migrateDB() {
    Log::info("[Database::migrateDB] Migration started.");
    const std::int32_t previous = getPreviousVersionNumber();
    // Taken before loadGame() below, which overwrites the assets and may bring back the older
    // saved version.
    const std::int32_t current = getDBVersion();
    DBMigrationManager* manager = migrationManager();
    // Thrown before the loop, so no file has been rewritten yet; it leaves awake() without loading
    // anything.
    if (!manager) throw VantorError("[Database::migrateDB] The migration manager is not set!");
    manager->initialize(previous);

    const std::string directory = SaveFile::directory();
    for (std::size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = directory + SaveFile::fileName(*asset, i);
        Log::info("[Database::migrateDB] persistent data path: " + path);
        if (!Files::isDirectory(directory)) {
            Log::info("[Database::migrateDB] There is no such a directory at " + directory);
            continue;
        }
        try {
            const std::optional<std::string> json = savedText(path);
            // Caught at the end of this same pass, so one unreadable file is logged and the next
            // entry still gets its turn.
            if (!json) throw SaveFileError("save file '" + path + "' cannot be read");
            const std::string migrated = manager->migrate(*json, host::registeredFullName(typeid(*asset)));
            // Remembered before the write, so the loadGame() below uses the migrated text even
            // when the disk refuses it.
            remember(path, migrated);
            // Like saveGame(): atomic, the old file kept as the backup; a failed rewrite leaves
            // the file as it was.
            if (!SaveKeeper::save(path, migrated, "[Database::migrateDB]"))
                throw SaveFileError("save file '" + path + "' cannot be written");
        } catch (const std::exception& e) {
            Log::error("[Database::migrateDB] Error: " + fullErrorText(e));
        }
    }
    // Reached also when single files failed, as their exceptions end inside the loop.
    manager->release();

    loadGame();
    setDBVersion(current);
    saveGame();
    Log::info(fmt::format("[Database::migrateDB] Total {0} files are updated!", _saveData.size()));
}

void BaseDatabase::loadGame() {
    int loaded = 0;
    for (std::size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = SaveFile::path(*asset, i);
        const std::optional<std::string> text = savedText(path);
        // The asset keeps the values it has, and the entry does not count as loaded.
        if (!text) continue;
        try {
            // A returned message is only logged and the entry still counts as loaded, whereas a
            // SaveFileError stops the load with the later entries not applied.
            const std::string skipped = SaveFile::applyText(*asset, *text, path);
            if (!skipped.empty()) Log::error("[Database::loadGame] " + skipped);
        } catch (const SaveFileError& e) {
            throw SaveFileError(std::string("[Database::loadGame] ") + e.what());
        }
        ++loaded;
    }
    // Defaults only for a new player: where files existed but none could be loaded, the assets
    // keep their shipped values and the broken files wait, moved aside, for recovery.
    if (loaded == 0 && !_anySaveFileExisted) reset();
}

bool BaseDatabase::saveGame() {
    const std::string directory = SaveFile::directory();
    // Once false it stays false. In the loop the save call stands left of the &&, so it runs even
    // after an earlier failure; with the operands swapped, the remaining files would be skipped.
    bool saved = true;
    for (std::size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        const std::string path = directory + SaveFile::fileName(*asset, i);
        const std::string text = SaveFile::textOf(*asset);
        // After a migration awake() calls loadGame() once more; without this line that load would
        // apply the text from before setDBVersion() and undo the version stamp.
        remember(path, text);
        std::error_code error;
        if (!Files::createDirectories(directory, error)) {
            Log::error("[Database::saveGame] save file '" + path + "' cannot be written: the directory '" + directory +
                       "' cannot be created: " + error.message());
            saved = false;
            continue;
        }
        // A failed file is logged and the next entry is still written.
        saved = SaveKeeper::save(path, text, "[Database::saveGame]") && saved;
    }
    _savingFails = !saved;
    return saved;
}

void BaseDatabase::remember(const std::string& path, const std::string& text) {
    if (!_starting) return;
    for (StartFile& file : _startFiles)
        if (file.path == path) file.text = text;
}

// loadGame() calls this on a first installation, so the defaults are saved during the very first
// start.
void BaseDatabase::reset() {
    for (auto& entry : _saveData)
        if (BaseScriptableObject* asset = entry.get()) asset->reset();
    saveGame();
}

}  // namespace Vantor
