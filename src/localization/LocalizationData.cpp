/*
 * Picks the language file for a code and joins it with the key file. Both files are parsed into
 * tables of row ids; the ids link them, and the resulting map goes straight from key text to
 * translation.
 */
#include "localization/LocalizationData.h"

#include "host/core/Registration.h"
#include "localization/LocalizationCsv.h"

namespace Vantor {

HOST_REGISTER_ASSET(LocalizationData, "LocalizationData", "Vantor::LocalizationData");

namespace {
std::string_view languageOf(std::string_view code) { return code.substr(0, code.find('-')); }
}  // namespace

host::TextAsset* LocalizationData::getFile(std::string_view fileName) const {
    for (const auto& file : csvFiles)
        if (host::TextAsset* f = file.get(); f && f->name() == fileName) return f;
    return nullptr;
}

host::TextAsset* LocalizationData::readBestCSV(std::string_view languageCode, bool& success) const {
    std::string_view language = languageOf(languageCode);
    host::TextAsset* candidate = nullptr;
    for (const auto& file : csvFiles) {
        host::TextAsset* f = file.get();
        if (!f) continue;
        // An exact name ends the search at once, even when a file of the same language came
        // earlier.
        if (f->name() == languageCode) {
            success = true;
            return f;
        }
        // Later files overwrite the candidate: for "fr-CA" with files "fr-FR" and then "fr-BE",
        // "fr-BE" is used.
        if (languageOf(f->name()) == language) candidate = f;
    }
    success = candidate != nullptr;
    return candidate;
}

std::unordered_map<std::string, std::string> LocalizationData::loadDictionary(std::string_view languageCode,
                                                                              bool& success) const {
    std::unordered_map<std::string, std::string> map;
    host::TextAsset* file = readBestCSV(languageCode, success);
    if (!success) return map;
    CsvTable keyTable = loadCSV(keys ? keys->text() : std::string());
    CsvTable language = loadCSV(file->text());
    for (const std::string& id : keyTable.order) {
        auto translated = language.values.find(id);
        // Key row "5,Level {0}" and language row "5,Niveau {0}" map "Level {0}" to "Niveau {0}".
        // An id without a translation gets no entry, so its lookup falls back to the key.
        if (translated != language.values.end()) map[keyTable.values.at(id)] = translated->second;
    }
    success = true;
    return map;
}

}  // namespace Vantor
