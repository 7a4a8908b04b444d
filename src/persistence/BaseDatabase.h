// BaseDatabase: the component that persists the data assets of its list, one save file each (see
// SaveFile.h). Its creation hook checks the data version, migrates old saves (DBMigrationManager)
// and loads every file; others call saveGame() after changing an asset. The game's subclass
// (Database) says where the data version lives.
//
// The creation hook replaces the singleton's: the database is not registered at creation and not
// kept across scene loads. instance() finds it by searching the loaded scenes on first use, and a
// scene that brings it again checks, migrates and loads again.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <vector>

#include "core/SingletonDontDestroy.h"
#include "persistence/BaseScriptableObject.h"
#include "persistence/DBMigrationManager.h"

namespace Vantor {

class BaseDatabase : public SingletonDontDestroy<BaseDatabase> {
public:
    // The persisted assets; entry i is the file "<full type name>_<i>.sdata". Entry 0 is the
    // game's DataSO. An empty entry (a broken reference in the scene) is skipped everywhere.
    const std::vector<host::Ref<BaseScriptableObject>>& saveData() const { return _saveData; }
    bool resetGameAtLaunch() const { return _resetGameAtLaunch; }  // no behaviour attached
    bool disableDBLoad() const { return _disableDBLoad; }          // no behaviour attached
    DBMigrationManager* migrationManager() const { return _migrationManager.get(); }

    // Writes every asset to its file, creating the save directory when needed. Each file is
    // replaced atomically: it holds the old or the new complete record, whatever happens during
    // the write. Failures are silent and do not stop the other entries.
    void saveGame();
    // reset() on every asset in list order, then saveGame().
    void reset();

    // Version hooks, implemented by the game's subclass.
    virtual BaseScriptableObject* getDatabaseSO() = 0;
    virtual std::int32_t getDBVersion() = 0;  // the shipped version, before anything is loaded
    virtual void setDBVersion(std::int32_t version) = 0;
    virtual std::int32_t getPreviousVersionNumber() = 0;  // read from the saved data-asset file

protected:
    // Version check, migration when the saved version is older, then loadGame(). A save file that
    // cannot be loaded ends the hook with a SaveFileError (the host logs it; the assets keep the
    // values they have and nothing is reset).
    void awake() override;

private:
    // True when the saved version is older than the shipped one.
    bool versionCheck();
    // Rewrites every file through the migration steps, loads, stamps the shipped version, saves.
    void migrateDB();
    // Applies every existing file to its asset, in list order; resets everything when there is
    // none. Throws SaveFileError at the first file that exists but cannot be loaded.
    void loadGame();

    std::vector<host::Ref<BaseScriptableObject>> _saveData;
    bool _resetGameAtLaunch = false;
    bool _disableDBLoad = false;
    host::Ref<DBMigrationManager> _migrationManager;

    BOOST_DESCRIBE_CLASS(BaseDatabase, (), (), (), (_saveData, _resetGameAtLaunch, _disableDBLoad, _migrationManager))
};

}  // namespace Vantor
