/*
 * Chooses the migration steps newer than a saved version and passes save text through them.
 * initialize() builds an instance of the version template and fills the step list with pointers to
 * components on it, migrate() hands each step the text the step before returned, and release()
 * ends the run. The pointers are valid only while that instance lives, so migrate() belongs
 * between the other two; with an empty list it returns its text unchanged.
 */
#include "persistence/DBMigrationManager.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/core/TypeRegistry.h"
#include "persistence/BaseMigration.h"

HOST_REGISTER_COMPONENT(Vantor::DBMigrationManager, "DBMigrationManager", "Vantor::DBMigrationManager");

namespace Vantor {

// Padding makes short and long versions comparable: 2 and 200 both become "200000" and give 200.
std::int32_t DBMigrationManager::majorOf(std::int32_t version) {
    std::string digits = std::to_string(version);
    if (digits.size() <= 5) digits.resize(6, '0');
    return BaseMigration::parseNumber(std::string_view(digits).substr(0, 3));
}

void DBMigrationManager::initialize(std::int32_t currentDBVersion) {
    // Worked out before anything is cleared or built, so an exception here leaves the previous
    // step list in place.
    const std::int32_t major = majorOf(currentDBVersion);
    _versionMigrationList = {};
    if (!_versionPrefab) throw VantorError("[DBMigrationManager::initialize] The version template is not set!");
    host::GameObject* root = world().instantiate(*_versionPrefab);
    if (!root)
        throw VantorError("[DBMigrationManager::initialize] The version template '" + _versionPrefab->assetPath() +
                          "' cannot be built!");
    _runtimeGeneratedVersionPrefab = &root->transform();

    std::vector<BaseMigration*> selected;
    for (BaseMigration* step : root->getComponents<BaseMigration>()) {
        try {
            // By the registered name: which steps run must not depend on the compiler's type names.
            if (BaseMigration::selectionNumber(host::registeredFullName(typeid(*step))) > major)
                selected.push_back(step);
        } catch (const VantorError& e) {
            host::Log::info(e.what());
        }
    }
    // Equal numbers keep their component order. When the ordering fails no migration follows, so
    // the instance goes now rather than being left in the scene.
    try {
        std::stable_sort(selected.begin(), selected.end(),
                         [](const BaseMigration* a, const BaseMigration* b) { return a->compareTo(*b) < 0; });
    } catch (...) {
        world().destroyImmediate(root);
        _runtimeGeneratedVersionPrefab.reset();
        throw;
    }
    // Filled only after the sort has succeeded, so a failed initialize() leaves the list empty.
    _versionMigrationList.assign(selected.begin(), selected.end());
}

std::string DBMigrationManager::migrate(std::string json, const std::string& fileName) {
    host::Log::info("[DBMigrationManager::migrate] Original Data: '" + json + "'");
    for (IMigration* step : _versionMigrationList) {
        json = step->migration(json, fileName);
        host::Log::info("[DBMigrationManager::migrate] Migrated to Version: '" + host::fullTypeName(typeid(*step)) +
                        "' Filename: '" + fileName + "' Json: " + json);
    }
    return json;
}

void DBMigrationManager::release() {
    host::Log::info("[DBMigrationManager::release] Released.");
    // Emptied before the instance goes, since the entries point to its components.
    _versionMigrationList.clear();
    if (host::Transform* instance = _runtimeGeneratedVersionPrefab.get())
        world().destroyImmediate(&instance->gameObject());
    _runtimeGeneratedVersionPrefab.reset();
}

}  // namespace Vantor
