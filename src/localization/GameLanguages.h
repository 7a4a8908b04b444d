// The game's languages: the shipped language files, the player's choice (kept in the preference
// store under "language", never in the player data) and the code the game loads.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace GameLanguages {

struct Language {
    int id;                 // stored in the preference store; never reused
    std::string_view code;  // the language file's name
    std::string_view name;  // the language's own name, as the language button shows it
};

inline constexpr std::string_view kPreferenceKey = "language";

// Every shipped language, in the order the language button cycles through them.
std::span<const Language> shipped();
const Language* byCode(std::string_view code);

// The language the player chose, or none (then the device's language is used).
const Language* chosen();
// Saves the choice (nullptr: follow the device again). It applies when the scene next loads.
// False when the preference store could not be written (the choice holds for this run).
bool choose(const Language* language);
// The shipped language after `current` (wrapping), or the first.
const Language& next(const Language* current);
// The shipped language whose file the current translations came from: the chosen one, else the
// one that fits the device code best (exact code, else the same language), else English.
const Language& active();

}  // namespace GameLanguages
