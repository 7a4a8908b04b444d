// The asset database: loads the assets under the asset directory by path, once, and shares them
// (every reference to "data/DataSO.json" sees the same object, so overwriting its fields in place
// is seen everywhere). JSON files are object templates ({"root": ...}) or data assets
// ({"type": "DataSO", "fields": ...}); other kinds of file come in through loaders by extension.
//
// Who uses an asset: an asset loaded (or asked for again) while a scene is being built is used by
// that scene; one loaded anywhere else is held by the program for as long as the context lives.
// When a scene is unloaded it stops using its assets, and an asset that no scene uses and the
// program does not hold is freed (onDisable, then destroyed; references to it report none). An
// asset uses what it loaded while it was being loaded: whoever uses it uses those too. So two
// scenes that place one template share the one parsed copy, and unloading one frees only what the
// other does not use.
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
#include <vector>

#include "host/content/Asset.h"

namespace host {

struct TemplateData;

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
    // While one is open, the assets loaded or asked for on this context count `owner` (a scene)
    // among their users. Scopes nest; the innermost owner counts.
    class OwnerScope {
    public:
        explicit OwnerScope(const void* owner);
        ~OwnerScope();
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;

    private:
        const void* _previous;
    };
    // `owner` stops using its assets; those nobody uses any more are freed (unless a Hold is open).
    static void releaseOwner(const void* owner);
    // `to` uses everything `from` uses (objects moved from one scene to another take their assets).
    static void shareOwner(const void* from, const void* to);
    // While one is open no asset is freed; the last one to close frees what is unused by then. A
    // scene replaced by one that shares assets with it holds them across the switch.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    // The number of scenes using the loaded asset at `path` (0 when it is not loaded), and whether
    // the program holds it.
    static int userCount(std::string_view path);
    static bool heldByProgram(std::string_view path);
    // Files read and made into assets on this context so far (a reload of a freed asset counts
    // again); scene files are not assets and are not counted.
    static int parseCount();

    // The paths of the loaded assets.
    static std::vector<std::string> loadedPaths();
    // Stores the template of `path`, read and parsed elsewhere (a scene loader's worker), as if
    // loadAsset had read it; nothing happens when that path is loaded already. Counts as a parse.
    static void adoptTemplate(const std::string& path, std::shared_ptr<const TemplateData> data);

    // Every loaded asset gets onDisable, then is destroyed: references to it report none; a later
    // load reads the file again. (A context's assets are destroyed with it, without hooks.)
    static void unloadAll();

    // Builds an asset from a file's bytes; nullptr with `error` set when it cannot.
    using Loader =
        std::function<std::unique_ptr<Asset>(std::string_view bytes, const std::string& path, std::string& error)>;
    // Loader for files ending in `extension` (".png"); JSON files are read by the database itself.
    // Loaders belong to the program: register them before main (a static initialiser). A loader
    // `onWorker` touches no engine state (no log, no context), so a scene loader's worker may run
    // it ahead of the build. A loader that succeeds may leave a warning in `error`; it is logged.
    static void setLoader(std::string extension, Loader loader, bool onWorker = false);
    // The loader of `path`'s extension when it may run on a worker thread; nullptr otherwise.
    // Safe to call from any thread once main has begun.
    static const Loader* workerLoader(std::string_view path);
    // Stores an asset that a worker made with workerLoader (nullptr: it failed, and the main
    // thread's load will report it), as if loadAsset had read it; dropped when `path` is loaded
    // already. Counts as a parse.
    static void adoptAsset(const std::string& path, std::unique_ptr<Asset> asset, const std::string& warning);

    // The text of a file below the root (scene files are read this way); nullopt when missing.
    static std::optional<std::string> readFile(std::string_view path);
    // "a/./b.json" -> "a/b.json"; false, with `error` set, for empty, absolute or escaping paths.
    static bool normalizePath(std::string_view path, std::string& out, std::string& error);

private:
    // Builds and stores the asset of `path` from the file `file`; nullptr after an error line.
    static Asset* loadFrom(const std::string& path, const std::string& file);
    static void logWrongType(const Asset& asset, const std::type_info& expected);
    // The current owner (or the program) uses the asset at `path` and what it loaded.
    static void acquire(const std::string& path);
    // Frees every asset that no scene uses and the program does not hold.
    static void collect();
};

}  // namespace host
