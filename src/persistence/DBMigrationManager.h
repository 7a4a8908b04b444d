// DBMigrationManager: picks and runs the migration steps of an update. The steps are BaseMigration
// components on the root of the version template; between initialize() and release() the manager
// holds an instance of that template and the chosen steps in the order they apply.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "host/content/ObjectTemplate.h"
#include "persistence/IMigration.h"

namespace Vantor {

class DBMigrationManager : public BaseSingleton<DBMigrationManager> {
public:
    // Prepares the steps for a migration from the saved version `currentDBVersion`: instantiates
    // the version template and keeps, in ascending step order, the steps of its root whose number
    // exceeds the saved version's three-digit major number (majorOf). A step whose type name does
    // not read as a number is skipped with a plain log line. Throws VantorError when the template
    // is not set or cannot be built, or when the ordering cannot read a step's name.
    void initialize(std::int32_t currentDBVersion);
    // Runs the prepared steps over one file's text, logging the text before and after each step.
    // A step's error ends the call.
    std::string migrate(std::string json, const std::string& fileName);
    // Ends the migration: empties the step list and destroys the template instance.
    void release();

    // The saved version's major number: its decimal text padded on the right with "0" to six
    // characters when it has five or fewer, cut to the first three characters (1 -> 100,
    // 12 -> 120, 101000 -> 101, 1234567 -> 123).
    static std::int32_t majorOf(std::int32_t version);

    const std::vector<IMigration*>& versionMigrationList() const { return _versionMigrationList; }

private:
    host::Ref<host::ObjectTemplate> _versionPrefab;
    // The steps live on the template instance, which is kept until release().
    std::vector<IMigration*> _versionMigrationList;
    host::Ref<host::Transform> _runtimeGeneratedVersionPrefab;

    BOOST_DESCRIBE_CLASS(DBMigrationManager, (), (), (), (_versionPrefab))
};

}  // namespace Vantor
