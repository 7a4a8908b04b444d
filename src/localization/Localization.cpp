/*
 * Keeps the loaded dictionary and its language code in a state object belonging to the current
 * engine context. Both init() variants record the data and the platform locale, then pass through
 * load(), which replaces the previous dictionary. Lookups only read that state, so calling init()
 * again switches the language for later lookups, while strings already returned are copies and do
 * not change.
 */
#include "localization/Localization.h"

#include <unordered_map>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/platform/Platform.h"
#include "localization/LocalizationData.h"
#include "localization/LocalizationInterface.h"

namespace Vantor {

namespace {

struct LocalizationState {
    host::Ref<LocalizationData> _localizationData;
    std::string _cultureInfo;
    std::string _languageCountryCode;
    std::unordered_map<std::string, std::string> _languageDict;
    bool _isLocalizationAvailable = false;
};

// Looked up on each call and not cached, because another engine context may be current next time.
LocalizationState& state() { return host::EngineContext::current().state<LocalizationState>(); }

void load(LocalizationData& data, std::string code) {
    LocalizationState& s = state();
    s._languageCountryCode = std::move(code);
    host::Log::info("[Localization::languageCountryCode] Code: " + s._languageCountryCode);
    // loadDictionary() sets the availability flag through its reference argument, so flag and
    // dictionary change together; when no file fits, the dictionary becomes empty and the flag
    // false.
    s._languageDict = data.loadDictionary(s._languageCountryCode, s._isLocalizationAvailable);
}

}  // namespace

void Localization::init(LocalizationData& data) {
    LocalizationState& s = state();
    s._localizationData = &data;
    s._cultureInfo = host::Platform::current().locale().code();
    load(data, LocalizationInterface::vexaLanguageCountryCode());
}

void Localization::init(LocalizationData& data, const std::string& languageCountryCode) {
    LocalizationState& s = state();
    s._localizationData = &data;
    s._cultureInfo = host::Platform::current().locale().code();
    load(data, languageCountryCode);
}

std::string Localization::localized(std::string_view key) {
    const LocalizationState& s = state();
    if (s._isLocalizationAvailable) {
        auto it = s._languageDict.find(std::string(key));
        if (it != s._languageDict.end()) return it->second;
    }
    return std::string(key);
}

// Replaces places by position: "Level {0}" with "12" gives "Level 12". A translation may reorder
// or repeat places, since each is looked up by its number.
std::string Localization::localizedFormat(std::string_view key, std::initializer_list<std::string> args) {
    const std::string text = localized(key);
    const std::vector<std::string> values(args);
    std::string out;
    // One pass over the translation, so that braces inside an argument are never read as places.
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        // Accepts one to three characters between the braces: for "{0}" close - i is 2, for
        // "{123}" it is 4. The limit also keeps the index at 999 or less, so it cannot overflow.
        if (close != std::string::npos && close > i + 1 && close - i <= 4) {
            std::string_view digits(text.data() + i + 1, close - i - 1);
            std::size_t index = 0;
            bool number = true;
            for (char c : digits) {
                if (c < '0' || c > '9')
                    number = false;
                else
                    index = index * 10 + std::size_t(c - '0');
            }
            if (number && index < values.size()) {
                out += values[index];
                // Jumps to the closing brace; the loop's own step then moves past it.
                i = close;
                continue;
            }
        }
        // Copies one character only, so after a brace that opens no valid place the scan goes on
        // right behind it and can still find a place there.
        out += text[i];
    }
    return out;
}

const std::string& Localization::countryCode() { return state()._languageCountryCode; }
const std::string& Localization::cultureInfo() { return state()._cultureInfo; }
bool Localization::isLocalizationAvailable() { return state()._isLocalizationAvailable; }

const std::vector<std::string>& Localization::debugLanguages() {
    static const std::vector<std::string> codes = {"ar", "da-DK", "de-DE", "es-ES", "fr-CA", "fr-FR", "hi-IN", "hu-HU",
                                                   "id", "it-IT", "iw-IL", "ja-JP", "ko-KR", "pl-PL", "pt-BR", "pt-PT",
                                                   "ro", "ru-RU", "sv-SE", "uk",    "vi",    "zh-CN", "as-QQ"};
    return codes;
}

}  // namespace Vantor
