// Text assets: the bytes of a text file under assets/ as one string, named after the file's stem
// ("localization/fr-FR.csv" is "fr-FR"). Every ".csv" file loads as a text asset.
#pragma once

#include <string>

#include "host/content/Asset.h"

namespace host {

class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace host
