// The asset database: loads the assets under the asset directory by path, once, and shares them
// (every reference to "data/DataSO.json" sees the same object, so overwriting its fields in place
// is seen everywhere). JSON files are object templates ({"root": ...}) or data assets
// ({"type": "DataSO", "fields": ...}); other kinds of file come in through loaders by extension.
//
// Each engine context has its own database (root and loaded assets): two games in one process load,
// change and save their assets apart. The static calls work on the calling thread's current context.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "host/content/Asset.h"

namespace host {

class AssetDatabase {
public:
    // The directory that asset paths are relative to: HATCHWAY_ASSET_DIR unless set; an empty
    // `dir` goes back to it. Does not unload what is loaded.
    static const std::string& root();
    static void setRoot(std::string dir);

    // The asset at `path` ("data/DataSO.json"), loaded on first use. nullptr, after an error
    // line naming the file, when it is missing or broken; a failed load is retried next time.
    static Asset* loadAsset(std::string_view path);
    // As loadAsset, and nullptr (with an error line) when the asset is not a T.
    template <class T> static T* load(std::string_view path) {
        Asset* a = loadAsset(path);
        T* t = dynamic_cast<T*>(a);
        if (a && !t) logWrongType(*a, typeid(T));
        return t;
    }
    // The asset in `file`, a path on disk as a command line gives it: the asset of the matching
    // asset path when the file lies below the root, otherwise the file read as an asset of its
    // own, shared under its absolute path (which is then its assetPath()). nullptr after an error
    // line, as loadAsset. References inside the file are asset paths below the root all the same.
    static Asset* loadFile(const std::string& file);
    template <class T> static T* loadFile(const std::string& file) {
        Asset* a = loadFile(file);
        T* t = dynamic_cast<T*>(a);
        if (a && !t) logWrongType(*a, typeid(T));
        return t;
    }
    // The asset at `path` if it is loaded; never loads.
    static Asset* find(std::string_view path);
    // Every loaded asset gets onDisable, then is destroyed: references to it report none; a later
    // load reads the file again. (A context's assets are destroyed with it, without hooks.)
    static void unloadAll();

    // Builds an asset from a file's bytes; nullptr with `error` set when it cannot.
    using Loader =
        std::function<std::unique_ptr<Asset>(std::string_view bytes, const std::string& path, std::string& error)>;
    // Loader for files ending in `extension` (".png"); JSON files are read by the database itself.
    // Loaders belong to the program: register them before main (a static initialiser).
    static void setLoader(std::string extension, Loader loader);

    // The text of a file below the root (scene files are read this way); nullopt when missing.
    static std::optional<std::string> readFile(std::string_view path);
    // "a/./b.json" -> "a/b.json"; false, with `error` set, for empty, absolute or escaping paths.
    static bool normalizePath(std::string_view path, std::string& out, std::string& error);

private:
    // Builds and stores the asset of `path` from the file `file`; nullptr after an error line.
    static Asset* loadFrom(const std::string& path, const std::string& file);
    static void logWrongType(const Asset& asset, const std::type_info& expected);
};

}  // namespace host
