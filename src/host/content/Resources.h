// Resources: assets loaded by a name without extension ("Audio/theme"), as packaged resources
// are. The name is looked up under the asset directory with each folder and the file matched
// regardless of case, and with any of the loadable extensions; a name that resolves to nothing
// gives nullptr without an error line (callers retry later or go without).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/content/AssetDatabase.h"

namespace host {

class Resources {
public:
    // The asset path ("audio/theme.wav") that `name` resolves to, if any.
    static std::optional<std::string> resolve(std::string_view name);

    template <class T> static T* load(std::string_view name) {
        std::optional<std::string> path = resolve(name);
        return path ? AssetDatabase::load<T>(*path) : nullptr;
    }
};

}  // namespace host
