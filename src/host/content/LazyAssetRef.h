// LazyAssetRef<T>: a reference to an asset by its path, loaded when it is first used. A content
// file sets it like a Ref<T> field ({"asset": path} or null), but reading the file only checks
// that the path is well formed and names a file; the asset is read and parsed by the first get().
// A list of a hundred levels thus costs a hundred paths until a level is played. The loaded asset
// is held like any asset loaded at that moment (by the scene being built, or by the program);
// once it has been freed, the next get() loads it again.
#pragma once

#include <string>
#include <string_view>

#include "host/content/AssetDatabase.h"
#include "host/core/Object.h"

namespace host {

template <class T> class LazyAssetRef {
public:
    LazyAssetRef() = default;
    LazyAssetRef(std::nullptr_t) {}
    // An asset at hand (loaded, or made in code): held as it is, its path kept for writing.
    LazyAssetRef(T* asset) : _path(asset ? asset->assetPath() : std::string()), _loaded(asset) {}
    static LazyAssetRef atPath(std::string path) {
        LazyAssetRef r;
        r._path = std::move(path);
        return r;
    }

    // The asset, loaded now if it is not loaded; nullptr when none is set or it cannot be loaded
    // (an error line names the file, as for any failed load).
    T* get() const {
        if (T* t = _loaded.get()) return t;
        if (_path.empty()) return nullptr;
        _loaded = AssetDatabase::load<T>(_path);
        return _loaded.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Whether an asset is set; never loads it.
    bool isSet() const { return !_path.empty() || _loaded.get(); }
    // Loads it, like get().
    explicit operator bool() const { return get() != nullptr; }
    // The asset's path below the asset directory (its assetPath()); empty when none is set.
    const std::string& path() const { return _path; }
    // The asset if it is loaded now; never loads.
    T* loaded() const { return _loaded.get(); }

private:
    std::string _path;
    mutable Ref<T> _loaded;
};

}  // namespace host
