// A headless world whose persistent data directory and asset root are fresh temporary
// directories, with helpers to write data assets, a version template and a start scene holding
// the database, and to read and write save files.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "persistence/DataSO.h"
#include "persistence/Database.h"

#include "TempDir.h"

namespace persistence_tests {

// The reset text of the game's data asset.
extern const char* const kResetText;

class PersistenceWorld : public testing_support::HeadlessWorld {
protected:
    PersistenceWorld();
    ~PersistenceWorld() override;

    std::string dataDir() const { return _data.path(); }
    std::string saveDir() const { return _data.path() + "/savedata/"; }
    std::string savePath(const std::string& fileName) const { return saveDir() + fileName; }

    // assets/data/<name>.json: a DataSO with the shipped `level` and `version`.
    void writeDataAsset(const std::string& name, int level, int version);
    // Any file below the asset root.
    void writeAssetFile(const std::string& relativePath, const std::string& text);
    // assets/templates/Versions.json, its root carrying the components `steps` in order.
    void writeVersionTemplate(const std::vector<std::string>& steps);
    // assets/scenes/Boot.json: the migration manager (template Versions.json), the database with
    // `saveData` (asset paths) as its list, and a StartProbe object after them.
    void writeBootScene(const std::vector<std::string>& saveData);
    // The usual set-up: one DataSO (data/DataSO.json), a template with `steps`, the scene.
    void writeStandardContent(int shippedVersion, const std::vector<std::string>& steps = {});
    bool loadBoot();

    // A save file holding `text` in its envelope / holding `bytes` as they are.
    void writeSave(const std::string& fileName, const std::string& text);
    void writeRawSave(const std::string& fileName, const std::string& bytes);
    std::optional<std::string> rawSave(const std::string& fileName) const;
    // The JSON text of a save file; nullopt when it is missing or its envelope is broken.
    std::optional<std::string> saveText(const std::string& fileName) const;

    // The name a file that cannot be loaded is moved to while the clock stands at kClockTime.
    static std::string brokenName(const std::string& fileName) { return fileName + ".broken-20261224T120000Z"; }
    // The files of the save directory, sorted; empty when there is none.
    std::vector<std::string> saveFiles() const;

    Database* database() const;
    DataSO* dataAsset(const std::string& name = "DataSO") const;
    int indexOf(std::string_view line) const;

private:
    TempDir _data;
    TempDir _assets;
};

// The wall clock of every persistence test stands still at 2026-12-24 12:00:00 UTC.
extern const std::chrono::system_clock::time_point kClockTime;

// Counts the first-frame hooks of StartProbe components: the scene went on past the database.
int& startProbeStarts();

}  // namespace persistence_tests
