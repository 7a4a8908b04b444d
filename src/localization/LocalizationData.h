// LocalizationData: the translations as a data asset: one key file (row id -> lookup key) and one
// language file per language (row id -> translation), each named after its code ("de-DE", "pt-BR",
// or a language alone, "id").
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/content/TextAsset.h"
#include "persistence/BaseScriptableObject.h"

namespace Vantor {

class LocalizationData : public BaseScriptableObject {
public:
    host::Ref<host::TextAsset> keys;
    std::vector<host::Ref<host::TextAsset>> csvFiles;

    // Lookup key -> translation for `languageCode` ("fr-CA"); empty with success false when no
    // language file fits it (see readBestCSV).
    std::unordered_map<std::string, std::string> loadDictionary(std::string_view languageCode, bool& success) const;
    // The first language file whose name is `fileName`, or nullptr.
    host::TextAsset* getFile(std::string_view fileName) const;
    bool hasFile(std::string_view fileName) const { return getFile(fileName) != nullptr; }
    // The file for `languageCode`: the one named exactly so, else the last one of the same language
    // (the part before the first "-"); nullptr, with success false, when there is neither.
    host::TextAsset* readBestCSV(std::string_view languageCode, bool& success) const;

    BOOST_DESCRIBE_CLASS(LocalizationData, (), (keys, csvFiles), (), ())
};

}  // namespace Vantor
