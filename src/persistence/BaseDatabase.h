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
#include <optional>
#include <string>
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
    // replaced atomically and keeps its previous good content as "<name>.sdata.bak" (see
    // SaveKeeper). A failed file is logged at error level with its path and the reason, and the
    // other entries are still written. True when every file was written.
    bool saveGame();
    // reset() on every asset in list order, then saveGame().
    void reset();
    // True while progress is not being saved: the last saveGame() failed for some file, or the
    // save directory could not be written when the database started. The HUD shows a notice.
    bool savingFails() const { return _savingFails; }

    // Version hooks, implemented by the game's subclass.
    virtual BaseScriptableObject* getDatabaseSO() = 0;
    virtual std::int32_t getDBVersion() = 0;  // the shipped version, before anything is loaded
    virtual void setDBVersion(std::int32_t version) = 0;
    virtual std::int32_t getPreviousVersionNumber() = 0;  // read from the saved data-asset file

protected:
    // Reads every save file once (moving broken ones aside and falling back to their backups,
    // see SaveKeeper), checks the version, migrates when the saved version is older, then
    // loadGame(). A text that cannot be applied ends the hook with a SaveFileError (the host logs
    // it; the assets keep the values they have and nothing is reset).
    void awake() override;

    // The JSON text of the save file at `path` as the database started with it (the file's, or
    // its backup's when the file could not be loaded); nullopt when neither could be loaded.
    // Outside the creation hook, or for a file that is not in the list, the file is read now.
    std::optional<std::string> savedText(const std::string& path) const;

private:
    struct StartFile {
        std::string path;
        std::optional<std::string> text;
    };

    // True when the saved version is older than the shipped one. "First Installation." only when
    // no save file existed; a file without a readable version counts as version 0 (older).
    bool versionCheck();
    // Rewrites every file through the migration steps, loads, stamps the shipped version, saves.
    void migrateDB();
    // Applies every loaded text to its asset, in list order; resets everything when no save file
    // existed. Throws SaveFileError at the first text that cannot be applied.
    void loadGame();
    // The start-up read of every file of the list (a file named with "::" by earlier builds is
    // renamed first).
    void readSaveFiles();
    // Whether the save directory can be written; logs an error and sets savingFails() if not.
    void checkSaveDirectory();
    // Keeps the start-up text of `path` in step with what the creation hook saved.
    void remember(const std::string& path, const std::string& text);

    std::vector<StartFile> _startFiles;  // only during the creation hook
    bool _starting = false;
    bool _anySaveFileExisted = false;
    bool _savingFails = false;

    std::vector<host::Ref<BaseScriptableObject>> _saveData;
    bool _resetGameAtLaunch = false;
    bool _disableDBLoad = false;
    host::Ref<DBMigrationManager> _migrationManager;

    BOOST_DESCRIBE_CLASS(BaseDatabase, (), (), (), (_saveData, _resetGameAtLaunch, _disableDBLoad, _migrationManager))
};

}  // namespace Vantor
