// SDL2 backend of the desktop platform: SDL_GetPreferredLocales and SDL_GameControllerRumble.
// Leaves out: opening controllers (the window's event loop opens and closes them) and haptic
// devices other than game controllers.
#include "host/platform/DesktopPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace host {

// With LC_ALL set but empty, LC_MESSAGES unset, a preferred list of de-DE then en-GB and LANG
// naming French, the result is de-DE and LANG is not read.
LocaleCode DesktopPlatform::pickLocale(const std::function<const char*(const char*)>& env,
                                       const std::vector<LocaleCode>& preferred) {
    auto fromEnv = [&](const char* name) -> std::optional<LocaleCode> {
        const char* value = env(name);
        // Null is tested before the first character is read. Empty values and ones parseLocale
        // rejects both fall through to the next source.
        return value && *value ? parseLocale(value) : std::nullopt;
    };
    for (const char* name : {"LC_ALL", "LC_MESSAGES"})
        if (auto code = fromEnv(name)) return *code;
    if (!preferred.empty()) return preferred.front();
    if (auto code = fromEnv("LANG")) return *code;
    return LocaleCode{"en", "US"};
}

LocaleCode DesktopPlatform::locale() const {
    std::vector<LocaleCode> preferred;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null.
        for (SDL_Locale* l = list; l->language; ++l) {
            std::string text = l->language;
            // The country may be null: "en" with "US" becomes "en-US", otherwise "en" stands
            // alone.
            if (l->country) text += std::string("-") + l->country;
            if (auto code = parseLocale(text)) preferred.push_back(*code);
        }
        // One call frees the whole list, entries included.
        SDL_free(list);
    }
    return pickLocale([](const char* name) { return static_cast<const char*>(std::getenv(name)); }, preferred);
}

bool DesktopPlatform::rumble(float lowStrength, float highStrength, std::uint32_t milliseconds) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    // Clamping keeps the cast within 16 bits: 0.5 gives 32767 (the fraction is cut), 2.0 gives
    // 65535 and -1.0 gives 0.
    auto motor = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 65535.0f); };
    bool any = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // i is a device index, while open controllers are looked up by instance id; one that is
        // not open yields null.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerRumble(pad, motor(lowStrength), motor(highStrength), milliseconds) == 0)
            any = true;
    }
    return any;
}

}  // namespace host
