#include "persistence/BaseDatabase.h"

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/files/Files.h"
#include "persistence/DBMigrationManager.h"
#include "persistence/SaveFile.h"

HOST_REGISTER_COMPONENT(Vantor::BaseDatabase, "BaseDatabase", "Vantor::BaseDatabase");

namespace Vantor {

using host::Files;
using host::Log;

void BaseDatabase::awake() {
    if (versionCheck()) migrateDB();
    Log::info("[Database::Awake] Database is working on Device Mode.");
    loadGame();
}

bool BaseDatabase::versionCheck() {
    const std::int32_t previous = getPreviousVersionNumber();
    if (previous <= 0) {
        Log::info("[Database::versionCheck] First Installation.");
        return false;
    }
    const std::int32_t current = getDBVersion();
    if (previous < current) {
        Log::info(fmt::format("[Database::versionCheck] UPDATE NEEDED! From Version 'v{0}' To Version: 'v{1}' ",
                              previous, current));
        return true;
    }
    Log::info(
        fmt::format("[Database::versionCheck] Version: '{0}' Version(Major 3 Digits): '{1}'", current, current / 1000));
    return false;
}

void BaseDatabase::migrateDB() {
    Log::info("[Database::migrateDB] Migration started.");
    const std::int32_t previous = getPreviousVersionNumber();
    const std::int32_t current = getDBVersion();
    DBMigrationManager* manager = migrationManager();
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
            const std::string json = SaveFile::readText(path);
            const std::string migrated = manager->migrate(json, host::registeredFullName(typeid(*asset)));
            // Atomic, like saveGame(): a failed rewrite leaves the file as it was.
            if (!SaveFile::writeText(path, migrated)) throw SaveFileError("save file '" + path + "' cannot be written");
        } catch (const std::exception& e) {
            Log::error("[Database::migrateDB] Error: " + fullErrorText(e));
        }
    }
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
        if (!Files::exists(path)) continue;
        try {
            const std::string skipped = SaveFile::applyText(*asset, SaveFile::readText(path), path);
            if (!skipped.empty()) Log::error("[Database::loadGame] " + skipped);
        } catch (const SaveFileError& e) {
            throw SaveFileError(std::string("[Database::loadGame] ") + e.what());
        }
        ++loaded;
    }
    if (loaded == 0) reset();
}

void BaseDatabase::saveGame() {
    const std::string directory = SaveFile::directory();
    for (std::size_t i = 0; i < _saveData.size(); ++i) {
        BaseScriptableObject* asset = _saveData[i].get();
        if (!asset) continue;
        if (!Files::isDirectory(directory)) Files::createDirectories(directory);
        // A failed write is dropped without a line; the next entry is still written.
        SaveFile::writeText(directory + SaveFile::fileName(*asset, i), SaveFile::textOf(*asset));
    }
}

void BaseDatabase::reset() {
    for (auto& entry : _saveData)
        if (BaseScriptableObject* asset = entry.get()) asset->reset();
    saveGame();
}

}  // namespace Vantor
