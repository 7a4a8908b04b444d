// Save files: where a persisted data asset's file lives, and its text in and out of the record
// envelope (SaveRecord.h). The one place that knows the path rule and the file format; the
// database and the version check go through it. Depends on host files and the field JSON.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "core/VantorError.h"

namespace host {
class Object;
}

namespace Vantor {

class BaseScriptableObject;

// A save file that cannot be read, decoded or applied. The message names the file and the cause:
// "save file '/d/savedata/DataSO_0.sdata': save record truncated".
class SaveFileError : public VantorError {
public:
    using VantorError::VantorError;
};

class SaveFile {
public:
    // A save file holds a few hundred bytes; anything above this is refused unread.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    // The persistent data directory followed by "/savedata/" (with the trailing slash).
    static std::string directory();
    // "{0}_{1}.sdata": the asset's registered full type name with "." for each "::" (file systems
    // such as FAT refuse ':'), "DataSO", "Game.ShopSO", and its position in the database's list,
    // in decimal. Throws host::UnregisteredTypeError for an asset whose type is not registered.
    static std::string fileName(std::string_view typeName, std::size_t index);
    static std::string fileName(const host::Object& asset, std::size_t index);
    static std::string path(const host::Object& asset, std::size_t index) {
        return directory() + fileName(asset, index);
    }
    // The name earlier builds gave the file, with the "::" kept; the same as fileName() for a
    // type without a namespace.
    static std::string legacyFileName(const host::Object& asset, std::size_t index);

    // "<path>.bak": the file's previous good content, kept by every save.
    static std::string backupPath(const std::string& path) { return path + ".bak"; }
    // "<path>.broken-20261224T223412Z": where a file that cannot be loaded is moved, stamped with
    // the UTC time of the move.
    static std::string brokenPath(const std::string& path, std::chrono::system_clock::time_point when);

    // The JSON text held by the file at `path`, read once. Throws SaveFileError when the file
    // cannot be read (missing, a directory), is larger than kMaxBytes (the message gives its
    // size), its envelope is broken (an empty file included) or the text is not a JSON object.
    static std::string readText(const std::string& path);
    // The JSON text in a file's bytes; `path` only names the file in the error.
    static std::string decodeText(std::string_view bytes, const std::string& path);

    // The asset's persisted fields as compact JSON, base-class fields first.
    static std::string textOf(const BaseScriptableObject& asset);
    // Overwrites the asset's fields in place from `text`: members naming no field are ignored,
    // fields without a member keep their values. Throws SaveFileError when the text is not a
    // JSON object (nothing applied). Members of the wrong type or range are skipped (each such
    // field keeps its value, the others are applied) and named in the returned text, for the
    // caller's error line: "save file '/d/savedata/DataSO_0.sdata': field 'level': expected an
    // integer, got a string (skipped; ...)"; empty when every member was applied.
    static std::string applyText(BaseScriptableObject& asset, std::string_view text, const std::string& path);

    // Writes the envelope around `text` so that the file holds its old or its new complete
    // content at every moment (see host::Files::writeAtomic). The directory must exist. False on
    // any failure, with the reason in `reason` when given; never throws. Keeps no backup: that is
    // SaveKeeper's part.
    static bool writeText(const std::string& path, std::string_view text, std::string* reason = nullptr);
};

// An exception's dynamic type and message, "Vantor::SaveFileError: save file ...": the "full text"
// that the database's error lines carry.
std::string fullErrorText(const std::exception& error);

}  // namespace Vantor
