// LocalizationInterface: the device's language and country. On Android through the Java bridge
// (java.util.Locale.getDefault()); on platforms without Java from the platform's own locale.
#pragma once

#include <string>
#include <string_view>

namespace Vantor {

class LocalizationInterface {
public:
    LocalizationInterface() = delete;
    static std::string vexaLanguageCode() { return _vexaLanguageCode(); }
    static std::string vexaCountryCode() { return _vexaCountryCode(); }
    // Language and country joined by "-": "fr-FR".
    static std::string vexaLanguageCountryCode() { return _vexaLanguageCountryCode(); }

private:
    static std::string _vexaLanguageCode() { return _getCode("getLanguage"); }
    static std::string _vexaCountryCode() { return _getCode("getCountry"); }
    static std::string _vexaLanguageCountryCode() {
        std::string language = _getCode("getLanguage");  // asked first, as the log shows
        return language + "-" + _getCode("getCountry");
    }
    // codeName: "getLanguage" or "getCountry". Java errors reach the caller after the references
    // are released.
    static std::string _getCode(std::string_view codeName);
};

}  // namespace Vantor
