/*
 * Reads locale text and chooses the platform an engine context runs on. create turns a choice into
 * a platform object and reports bad input through its error text, install hands ownership to the
 * current context, and current returns what that context holds, building a desktop platform on
 * first use. create relies on parseLocale but refuses the codeset and modifier suffixes that
 * parseLocale drops.
 */
#include "host/platform/Platform.h"

#include <cctype>
#include <charconv>

#include "host/context/EngineContext.h"
#include "host/platform/DesktopPlatform.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace host {

namespace {

struct PlatformSlot {
    std::unique_ptr<Platform> platform;
};

bool allOf(std::string_view s, int (*test)(int)) {
    for (char c : s)
        if (!test(static_cast<unsigned char>(c))) return false;
    // Empty text fails, so an empty part never passes as letters or digits.
    return !s.empty();
}

std::string mapped(std::string_view s, int (*f)(int)) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<LocaleCode> parseLocale(std::string_view text) {
    // Drop the codeset and the modifier: "fr_FR.UTF-8@euro" -> "fr_FR".
    text = text.substr(0, text.find_first_of(".@"));
    std::size_t cut = text.find_first_of("_-");
    std::string_view language = text.substr(0, cut);
    std::string_view country = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isalpha)) return std::nullopt;
    // A separator demands a country: "es-419" passes on its three digits, while "en_" and
    // "zh_Hans_CN" (country "Hans_CN") give nullopt.
    if (cut != std::string_view::npos &&
        !((country.size() == 2 && allOf(country, isalpha)) || (country.size() == 3 && allOf(country, isdigit))))
        return std::nullopt;
    return LocaleCode{mapped(language, tolower), mapped(country, toupper)};
}

Platform& Platform::current() {
    PlatformSlot& slot = EngineContext::current().state<PlatformSlot>();
    if (!slot.platform) slot.platform = std::make_unique<DesktopPlatform>();
    return *slot.platform;
}

// Destroys the context's previous platform, so references from current() must not be used after
// this. Installing null makes the next current() build a desktop.
void Platform::install(std::unique_ptr<Platform> platform) {
    EngineContext::current().state<PlatformSlot>().platform = std::move(platform);
}

std::unique_ptr<Platform> Platform::create(std::string_view choice, std::string& error) {
    if (choice == "desktop") return std::make_unique<DesktopPlatform>();
    constexpr std::string_view kAndroid = "android:";
    if (choice.substr(0, kAndroid.size()) == kAndroid) {
        std::string_view rest = choice.substr(kAndroid.size());
        std::string_view api = rest.substr(0, rest.find(':'));
        AndroidDeviceConfig config;
        auto [end, ec] = std::from_chars(api.data(), api.data() + api.size(), config.apiLevel);
        // from_chars stops at the first character it cannot use, so the comparison with end
        // refuses "26x"; empty text fails through ec.
        if (ec != std::errc() || end != api.data() + api.size() || config.apiLevel < 1 || config.apiLevel > 99) {
            error = "the API level of '" + std::string(choice) + "' must be a whole number from 1 to 99";
            return nullptr;
        }
        // A shorter api means a colon followed it: for "26:fr-FR" the sizes are 2 and 8 and the
        // locale starts at 3. A bare trailing colon leaves an empty locale, which is refused.
        if (api.size() < rest.size()) {
            std::string_view locale = rest.substr(api.size() + 1);
            std::optional<LocaleCode> code = parseLocale(locale);
            if (!code || locale.find_first_of(".@") != std::string_view::npos) {
                error = "'" + std::string(locale) + "' is not a locale such as fr-FR";
                return nullptr;
            }
            config.locale = *code;
        }
        return std::make_unique<SimulatedAndroidPlatform>(config);
    }
    error = "'" + std::string(choice) + "' is not a platform: use desktop or android:API[:LOCALE]";
    return nullptr;
}

}  // namespace host
