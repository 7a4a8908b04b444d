// Assets: host objects loaded from files under assets/ (data assets, object templates, textures).
// An asset is loaded once and shared; every reference sees the same instance.
#pragma once

#include <string>

#include "host/core/Object.h"

namespace host {

class Asset : public Object {
public:
    const std::string& name() const override { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // Path below assets/, e.g. "data/DataSO.json"; empty for assets made in code.
    const std::string& assetPath() const { return _assetPath; }
    void setAssetPath(std::string path) { _assetPath = std::move(path); }

protected:
    // Called by the asset database: onEnable once the asset's file has been read and its fields
    // set, onDisable just before the database unloads it.
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class AssetDatabase;
    std::string _name;
    std::string _assetPath;
};

}  // namespace host
