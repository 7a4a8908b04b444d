// The desktop platform (SDL2): the locale from the environment and SDL's preferred locales, and
// vibration as rumble on the game controllers the window has opened. No Java bridge.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/platform/Platform.h"

namespace host {

class DesktopPlatform final : public Platform {
public:
    std::string description() const override { return "desktop"; }
    LocaleCode locale() const override;
    // Rumbles every open game controller; none open (no window, nothing attached): false.
    bool rumble(float lowStrength, float highStrength, std::uint32_t milliseconds) override;

    // The first usable of: LC_ALL, LC_MESSAGES, SDL's preferred locales (on Linux they come from
    // LANG and LANGUAGE, elsewhere from the system settings), LANG; else en-US. LC_ALL and
    // LC_MESSAGES override LANG as they do for every other program. `env` reads a variable
    // (nullptr when unset); `preferred` is SDL's list, best first.
    static LocaleCode pickLocale(const std::function<const char*(const char*)>& env,
                                 const std::vector<LocaleCode>& preferred);
};

}  // namespace host
