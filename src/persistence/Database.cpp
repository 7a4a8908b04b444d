#include "persistence/Database.h"

#include "host/core/Log.h"
#include "host/core/Registration.h"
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
    // Read once at the start, a broken file already moved aside and its backup taken instead.
    const std::optional<std::string> text = savedText(path);
    if (!text) return 0;
    try {
        Vantor::SaveFile::applyText(saved, *text, path);
    } catch (const std::exception& e) {
        host::Log::info("[Database::getPreviousVersionNumber] Error: " + Vantor::fullErrorText(e));
        return 0;
    }
    return std::get<std::int32_t>(saved.getField("version"));
}
