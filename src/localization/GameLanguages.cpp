/*
 * Ties a fixed table of languages to the saved preference and to the code the translations were
 * loaded with. The pointers and references handed out point into that table, so they stay valid
 * for the whole run and can be compared by address.
 */
#include "localization/GameLanguages.h"

#include <array>

#include "host/files/Preferences.h"
#include "localization/Localization.h"

namespace GameLanguages {

namespace {
constexpr std::array<Language, 9> kShipped{{
    {1, "en", "English"},
    {2, "fr-FR", "Français"},
    {3, "de-DE", "Deutsch"},
    {4, "es-ES", "Español"},
    {5, "pt-BR", "Português (BR)"},
    {6, "it-IT", "Italiano"},
    {7, "ru-RU", "Русский"},
    {8, "ja-JP", "日本語"},
    {9, "zh-CN", "简体中文"},
}};

// Without a hyphen, find gives npos and substr keeps the whole code: "pt-BR" gives "pt", "en"
// stays "en".
std::string_view languageOf(std::string_view code) { return code.substr(0, code.find('-')); }
}  // namespace

std::span<const Language> shipped() { return kShipped; }

const Language* byCode(std::string_view code) {
    for (const Language& l : kShipped)
        if (l.code == code) return &l;
    return nullptr;
}

const Language* chosen() {
    // The default 0 matches no entry, as the ids start at 1.
    int id = host::Preferences::getInt(kPreferenceKey, 0);
    for (const Language& l : kShipped)
        if (l.id == id) return &l;
    return nullptr;  // unset, or an id this build does not ship
}

bool choose(const Language* language) {
    if (language)
        host::Preferences::setInt(kPreferenceKey, language->id);
    else
        host::Preferences::deleteKey(kPreferenceKey);
    return host::Preferences::save();
}

const Language& next(const Language* current) {
    // Compares addresses, not codes, so a copy of an entry, like nullptr, leads to the first
    // language. From the last index, 8, the step wraps to 0.
    for (std::size_t i = 0; i < kShipped.size(); ++i)
        if (&kShipped[i] == current) return kShipped[(i + 1) % kShipped.size()];
    return kShipped[0];
}

const Language& active() {
    if (const Language* c = chosen()) return *c;
    const std::string& code = Vantor::Localization::countryCode();
    if (const Language* exact = byCode(code)) return *exact;
    const Language* same = nullptr;
    // There is no early exit, so the last entry of the same language would win, as in
    // LocalizationData::readBestCSV.
    for (const Language& l : kShipped)
        if (languageOf(l.code) == languageOf(code)) same = &l;
    return same ? *same : kShipped[0];
}

}  // namespace GameLanguages
