// The lookup keys that game code passes to Localization (labels in content files translate their
// own text through a TextLocalization component instead). A key is the English text itself, so an
// untranslated key still reads right; every key here and every such label text needs a row in
// assets/localization/keys.csv and in each language file (docs/localization.md).
#pragma once

#include <array>
#include <string_view>

namespace GameTexts {

// The HUD's level number; {0} is the number.
inline constexpr std::string_view kLevel = "Level {0}";
// The language row of a settings screen.
inline constexpr std::string_view kLanguage = "Language";
// The vibration switch of a settings screen.
inline constexpr std::string_view kVibration = "Vibration";

inline constexpr std::array<std::string_view, 3> kAll = {kLevel, kLanguage, kVibration};

}  // namespace GameTexts
