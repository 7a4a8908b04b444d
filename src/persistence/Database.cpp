#include "persistence/Database.h"

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/files/Files.h"
#include "persistence/DataSO.h"
#include "persistence/SaveFile.h"

HOST_REGISTER_COMPONENT(Database, "Database", "Database");

DataSO& Database::dataSO() {
    auto* data = saveData().empty() ? nullptr : dynamic_cast<DataSO*>(saveData().front().get());
    if (!data) throw Vantor::VantorError("[Database::getDatabaseSO] DataSO could not be found!");
    return *data;
}

Vantor::BaseScriptableObject* Database::getDatabaseSO() { return &dataSO(); }

std::int32_t Database::getDBVersion() { return dataSO().version; }

void Database::setDBVersion(std::int32_t version) { dataSO().version = version; }

std::int32_t Database::getPreviousVersionNumber() {
    DataSO saved;  // every field 0: no file, or a file without a version, reads as version 0
    const std::string path = Vantor::SaveFile::path(saved, 0);
    if (!host::Files::exists(path)) return 0;
    try {
        auto bytes = host::Files::readAll(path);
        if (!bytes) throw Vantor::SaveFileError("save file '" + path + "' cannot be read");
        if (bytes->empty()) {
            host::Log::info("[Database::getPreviousVersionNumber] file.Length = 0 ");
            return 0;
        }
        Vantor::SaveFile::applyText(saved, Vantor::SaveFile::decodeText(*bytes, path), path);
    } catch (const std::exception& e) {
        host::Log::info("[Database::getPreviousVersionNumber] Error: " + Vantor::fullErrorText(e));
        return 0;
    }
    return std::get<std::int32_t>(saved.getField("version"));
}
