/*
 * Registers TextAsset and, during static initialisation, a ".csv" loader that copies the file's
 * bytes unchanged into a new TextAsset, without parsing rows or reporting errors.
 */
#include "host/content/TextAsset.h"

#include "host/content/AssetDatabase.h"
#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_ASSET(TextAsset, "TextAsset", "TextAsset");

namespace {
[[maybe_unused]] const bool kCsvLoader = [] {
    AssetDatabase::setLoader(".csv", [](std::string_view bytes, const std::string&, std::string&) {
        return std::unique_ptr<Asset>(std::make_unique<TextAsset>(std::string(bytes)));
    });
    return true;
}();
}  // namespace

}  // namespace host
