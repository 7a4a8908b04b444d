/*
 * Turns a data asset into save file bytes and back, and builds the paths involved. Writing goes
 * from textOf() to writeText(), which adds the record envelope; reading goes through decodeText(),
 * alone or inside readText(), and ends in applyText(). Unusable content surfaces as a
 * SaveFileError that names the path, while writeText() reports failure through its return value.
 * Nothing is remembered between calls.
 */
#include "persistence/SaveFile.h"

#include <boost/core/demangle.hpp>

#include <ctime>
#include <system_error>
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
    std::string name;
    for (std::size_t i = 0; i < typeName.size(); ++i) {
        // "Game::ShopSO" matches at i = 4, adds one dot and steps over the second colon, giving
        // "Game.ShopSO". At the last character compare() sees only one character, so it cannot
        // match or run past the end.
        if (typeName.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += typeName[i];
        }
    }
    return name + "_" + std::to_string(index) + ".sdata";
}

std::string SaveFile::fileName(const host::Object& asset, std::size_t index) {
    // Never the C++ name: a file name that changed with the compiler would lose the player's save.
    return fileName(host::registeredFullName(typeid(asset)), index);
}

std::string SaveFile::legacyFileName(const host::Object& asset, std::size_t index) {
    return host::fullTypeName(typeid(asset)) + "_" + std::to_string(index) + ".sdata";
}

std::string SaveFile::brokenPath(const std::string& path, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    // The stamp takes 16 characters and a terminator. It resolves to whole seconds, so two calls
    // within one second give the same path and the caller must handle the clash.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return path + ".broken-" + stamp;
}

std::string SaveFile::readText(const std::string& path) {
    host::Files::BoundedRead read = host::Files::readAtMost(path, kMaxBytes);
    // Tested before the missing bytes, so an oversized file is reported by its size and not as
    // unreadable.
    if (read.tooLarge) throw SaveFileError(named(path) + ": " + read.error);
    if (!read.bytes) throw SaveFileError(named(path) + " cannot be read: " + read.error);
    std::string text = decodeText(*read.bytes, path);
    std::string error;
    if (!host::isFieldsJsonObject(text, error)) throw SaveFileError(named(path) + ": " + error);
    return text;
}

// Checks the envelope only. A caller that needs a JSON object must test the text itself, as
// readText() does.
std::string SaveFile::decodeText(std::string_view bytes, const std::string& path) {
    DecodedSaveRecord record = decodeSaveRecord(bytes);
    if (!record.ok()) throw SaveFileError(named(path) + ": " + saveRecordErrorText(record.error));
    // The explicit move matters: a member of a local is not moved implicitly on return, so the
    // text would be copied.
    return std::move(record.text);
}

std::string SaveFile::textOf(const BaseScriptableObject& asset) { return host::writeFieldsJson(asset); }

std::string SaveFile::applyText(BaseScriptableObject& asset, std::string_view text, const std::string& path) {
    std::string error;
    // `error` has two meanings: after false it says why the whole text was refused, after true it
    // lists skipped members or is empty.
    if (!host::applyFieldsJson(asset, text, error)) throw SaveFileError(named(path) + ": " + error);
    // A mistyped member costs that member only: the player keeps the rest of the progress.
    return error.empty() ? error : named(path) + ": " + error + " (skipped; the other members are kept)";
}

bool SaveFile::writeText(const std::string& path, std::string_view text, std::string* reason) {
    try {
        std::error_code error;
        if (host::Files::writeAtomic(path, encodeSaveRecord(text), error)) return true;
        if (reason) *reason = error.message();
    } catch (const std::exception& e) {
        if (reason) *reason = e.what();  // a text too long for the envelope, or no memory for it
    }
    return false;
}

std::string fullErrorText(const std::exception& error) {
    // typeid on a polymorphic reference finds the thrown object's own type, so a handler for
    // std::exception still prints the derived class.
    return boost::core::demangle(typeid(error).name()) + ": " + error.what();
}

}  // namespace Vantor
