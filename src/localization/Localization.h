// Localization: translations by lookup key for the current language. init() picks the language
// file for the device code (or a code the game chose) and builds the map; localized(key) returns
// the translation, or the key itself when there is none (before init, no file for the language,
// no row for the key). The state is per engine context.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class LocalizationData;

class Localization {
public:
    Localization() = delete;

    // Loads the translations for the device language (LocalizationInterface).
    static void init(LocalizationData& data);
    // Loads the translations for `languageCountryCode` ("es-ES") instead of the device's.
    static void init(LocalizationData& data, const std::string& languageCountryCode);
    static std::string localized(std::string_view key);
    // localized(key) with each place "{0}", "{1}", ... replaced by that argument; a place without an
    // argument and other braces stay as written.
    static std::string localizedFormat(std::string_view key, std::initializer_list<std::string> args);
    // The code init used, language and country ("en-US"); empty before init.
    static const std::string& countryCode();
    // The platform locale recorded at init.
    static const std::string& cultureInfo();
    static bool isLocalizationAvailable();
    // Does nothing: a change of the device language during a run is not followed.
    static void updateLanguage() {}
    // Codes for trying languages during development; nothing reads them.
    static const std::vector<std::string>& debugLanguages();
};

}  // namespace Vantor
