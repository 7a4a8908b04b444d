#include "persistence/SaveFile.h"

#include <boost/core/demangle.hpp>

#include <typeinfo>

#include "host/content/FieldsJson.h"
#include "host/core/TypeRegistry.h"
#include "host/files/Files.h"
#include "persistence/BaseScriptableObject.h"
#include "persistence/SaveRecord.h"

namespace Vantor {

namespace {
std::string named(const std::string& path) { return "save file '" + path + "'"; }
}  // namespace

std::string SaveFile::directory() { return host::Files::persistentDataPath() + "/savedata/"; }

std::string SaveFile::fileName(std::string_view typeName, std::size_t index) {
    return std::string(typeName) + "_" + std::to_string(index) + ".sdata";
}

std::string SaveFile::fileName(const host::Object& asset, std::size_t index) {
    // Never the C++ name: a file name that changed with the compiler would lose the player's save.
    return fileName(host::registeredFullName(typeid(asset)), index);
}

std::string SaveFile::readText(const std::string& path) {
    auto bytes = host::Files::readAll(path);
    if (!bytes) throw SaveFileError(named(path) + " cannot be read");
    return decodeText(*bytes, path);
}

std::string SaveFile::decodeText(std::string_view bytes, const std::string& path) {
    DecodedSaveRecord record = decodeSaveRecord(bytes);
    if (!record.ok()) throw SaveFileError(named(path) + ": " + saveRecordErrorText(record.error));
    return std::move(record.text);
}

std::string SaveFile::textOf(const BaseScriptableObject& asset) { return host::writeFieldsJson(asset); }

std::string SaveFile::applyText(BaseScriptableObject& asset, std::string_view text, const std::string& path) {
    std::string error;
    if (!host::applyFieldsJson(asset, text, error)) throw SaveFileError(named(path) + ": " + error);
    // A mistyped member costs that member only: the player keeps the rest of the progress.
    return error.empty() ? error : named(path) + ": " + error + " (skipped; the other members are kept)";
}

bool SaveFile::writeText(const std::string& path, std::string_view text) {
    try {
        return host::Files::writeAtomic(path, encodeSaveRecord(text));
    } catch (const std::exception&) {
        return false;  // a text too long for the envelope, or no memory for it
    }
}

std::string fullErrorText(const std::exception& error) {
    return boost::core::demangle(typeid(error).name()) + ": " + error.what();
}

}  // namespace Vantor
