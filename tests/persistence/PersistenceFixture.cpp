/*
 * Builds the content tree and the process-wide state that a persistence test runs against. The
 * constructor points the file, asset and clock services at temporary directories and a fixed time,
 * and the destructor undoes this. In between, a test writes JSON content and save files, calls
 * loadBoot, and then inspects the database, the save directory and the log. The scene names its
 * template and data assets by path, so they are written before loadBoot.
 */
#include "PersistenceFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/context/EngineContext.h"
#include "host/core/Registration.h"
#include "host/files/Files.h"
#include "persistence/SaveRecord.h"

namespace persistence_tests {

namespace fs = std::filesystem;

// brokenName in the header spells out this same moment as 20261224T120000Z, so the two have to
// change together.
const std::chrono::system_clock::time_point kClockTime =
    std::chrono::system_clock::from_time_t(1798113600);  // 2026-12-24T12:00:00Z

const char* const kResetText = R"({"level":1,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
                               R"("disableHaptic":false,"sound":true})";

namespace {

class StartProbe : public host::Behaviour {
protected:
    void start() override { ++startProbeStarts(); }
};

// Creates missing parent directories first; binary mode keeps the bytes unchanged. A failed open
// leaves the stream in a failed state, so the check after the write throws for that too.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

HOST_REGISTER_COMPONENT(StartProbe, "StartProbe", "StartProbe");

int& startProbeStarts() {
    static int starts = 0;
    return starts;
}

PersistenceWorld::PersistenceWorld() {
    host::Files::setPersistentDataPath(_data.path());
    host::AssetDatabase::setRoot(_assets.path());
    host::installContentLoader();
    host::EngineContext::current().wallClock().set(kClockTime);
    // The counter is one static for the whole process, so counts from an earlier test would
    // otherwise carry over.
    startProbeStarts() = 0;
}

PersistenceWorld::~PersistenceWorld() {
    // _world is inherited, so without this reset it would outlive the temporary directories, which
    // are members of this class. It goes first, while the assets are still loaded.
    _world.reset();
    host::AssetDatabase::unloadAll();
    host::AssetDatabase::setRoot("");
    host::Files::setPersistentDataPath("");
    host::EngineContext::current().wallClock().reset();
}

void PersistenceWorld::writeAssetFile(const std::string& relativePath, const std::string& text) {
    writeFile(_assets.path() + "/" + relativePath, text);
}

void PersistenceWorld::writeDataAsset(const std::string& name, int level, int version) {
    std::ostringstream s;
    s << R"({"type":"DataSO","fields":{"level":)" << level << R"(,"version":)" << version
      << R"(,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true}})";
    writeAssetFile("data/" + name + ".json", s.str());
}

// Steps A and B become {"type":"A"},{"type":"B"}; no steps give an empty components array. Names
// are inserted without escaping.
void PersistenceWorld::writeVersionTemplate(const std::vector<std::string>& steps) {
    std::string components;
    for (auto& step : steps) components += (components.empty() ? "" : ",") + std::string(R"({"type":")") + step + "\"}";
    writeAssetFile("templates/Versions.json", R"({"root":{"name":"Versions","components":[)" + components + "]}}");
}

// Entries keep their order and duplicates, so an asset given twice appears twice in _saveData. The
// template path has to match the one writeVersionTemplate writes.
void PersistenceWorld::writeBootScene(const std::vector<std::string>& saveData) {
    std::string list;
    for (auto& asset : saveData) list += (list.empty() ? "" : ",") + std::string(R"({"asset":")") + asset + "\"}";
    writeAssetFile("scenes/Boot.json",
                   R"({"objects":[)"
                   R"({"name":"Migrations","components":[{"type":"DBMigrationManager",)"
                   R"("fields":{"_versionPrefab":{"asset":"templates/Versions.json"}}}]},)"
                   R"({"name":"Database","components":[{"type":"Database","fields":{"_saveData":[)" +
                       list +
                       R"(],"_migrationManager":{"ref":"Migrations"}}}]},)"
                       R"({"name":"Probe","components":[{"type":"StartProbe"}]}]})");
}

void PersistenceWorld::writeStandardContent(int shippedVersion, const std::vector<std::string>& steps) {
    writeDataAsset("DataSO", 1, shippedVersion);
    writeVersionTemplate(steps);
    writeBootScene({"data/DataSO.json"});
}

bool PersistenceWorld::loadBoot() { return world().loadScene("Boot"); }

void PersistenceWorld::writeSave(const std::string& fileName, const std::string& text) {
    writeRawSave(fileName, Vantor::encodeSaveRecord(text));
}

void PersistenceWorld::writeRawSave(const std::string& fileName, const std::string& bytes) {
    writeFile(savePath(fileName), bytes);
}

std::optional<std::string> PersistenceWorld::rawSave(const std::string& fileName) const {
    return host::Files::readAll(savePath(fileName));
}

std::optional<std::string> PersistenceWorld::saveText(const std::string& fileName) const {
    auto bytes = rawSave(fileName);
    if (!bytes) return std::nullopt;
    auto record = Vantor::decodeSaveRecord(*bytes);
    if (!record.ok()) return std::nullopt;
    return record.text;
}

std::vector<std::string> PersistenceWorld::saveFiles() const {
    return host::Files::listDirectory(saveDir()).value_or(std::vector<std::string>{});
}

Database* PersistenceWorld::database() const { return _world->findObjectOfType<Database>(); }

// Looks the asset up by the relative path that writeDataAsset wrote. The cast gives null when the
// asset is of another type.
DataSO* PersistenceWorld::dataAsset(const std::string& name) const {
    return dynamic_cast<DataSO*>(host::AssetDatabase::find("data/" + name + ".json"));
}

// Compares the whole text of a line and returns the first match, so comparing two results shows
// which line was logged first.
int PersistenceWorld::indexOf(std::string_view line) const {
    for (std::size_t i = 0; i < _log.lines().size(); ++i)
        if (_log.lines()[i].text == line) return static_cast<int>(i);
    return -1;
}

}  // namespace persistence_tests
