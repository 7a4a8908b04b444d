// The platform the game runs on, as far as the layers above need to know it: the user's locale,
// gamepad rumble and, on an Android device, the Java bridge. One platform per engine context:
// the desktop by default, or the simulated Android device that `--platform android:API[:LOCALE]`
// selects. Game code asks for what it needs (a Java bridge, a rumble) and never for a name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class JavaBridge;

// A locale as language and country: "fr" and "FR"; the country may be empty.
struct LocaleCode {
    std::string language;
    std::string country;
    // "fr-FR", or "fr" without a country.
    std::string code() const { return country.empty() ? language : language + "-" + country; }
    bool operator==(const LocaleCode&) const = default;
};

// Reads "fr_FR.UTF-8", "fr-FR", "de_DE@euro", "pt_BR" or "ja": the language in lower case, the
// country in upper case. nullopt for an empty text, "C", "POSIX" or anything that is not a
// language of two or three letters (optionally with a country of two letters or three digits).
std::optional<LocaleCode> parseLocale(std::string_view text);

class Platform {
public:
    virtual ~Platform() = default;

    // "desktop", "android:26:fr-FR": what --platform would be given to select this platform.
    virtual std::string description() const = 0;
    // The Java bridge of an Android device; nullptr on platforms without Java.
    virtual JavaBridge* javaBridge() { return nullptr; }
    // The user's preferred locale; "en-US" when the system says nothing usable.
    virtual LocaleCode locale() const = 0;
    // Runs both rumble motors of the attached game controllers at strengths in [0, 1] for
    // `milliseconds`, replacing a rumble in progress. False when nothing rumbled (no controller).
    virtual bool rumble(float /*lowStrength*/, float /*highStrength*/, std::uint32_t /*milliseconds*/) { return false; }

    // The platform of the calling thread's engine context; the desktop until one is installed.
    static Platform& current();
    static void install(std::unique_ptr<Platform> platform);
    // Builds the platform that `choice` names: "desktop", or "android:API[:LOCALE]" with an API level
    // of 1 to 99 and a locale such as "fr-FR" (default "en-US"). nullptr, with `error` set, otherwise.
    static std::unique_ptr<Platform> create(std::string_view choice, std::string& error);
};

}  // namespace host
