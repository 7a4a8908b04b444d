/*
 * Stores star ratings and seen hints as integers in the preference store, each under a fixed
 * prefix plus the caller's text. The two writers read the stored value first and return early when
 * the call brings nothing better or new.
 */
#include "ui/PlayerProgress.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/files/Preferences.h"

namespace {
std::string starsKey(std::string_view level) { return "Progress_Stars_" + std::string(level); }
std::string hintKey(std::string_view hint) { return "Progress_Hint_" + std::string(hint); }

void save() {
    if (!host::Preferences::save())
        host::Log::warning("[PlayerProgress::save] Cannot write '" + host::Preferences::filePath() + "'.");
}
}  // namespace

int PlayerProgress::bestStars(std::string_view levelKey) {
    if (levelKey.empty()) return 0;
    // The clamp bounds whatever the store holds: 7 reads as 3, -2 as 0.
    return std::clamp(host::Preferences::getInt(starsKey(levelKey), 0), 0, 3);
}

int PlayerProgress::keepStars(std::string_view levelKey, int stars) {
    const int best = bestStars(levelKey);
    // An equal score stops here too, so a repeated result costs no write.
    if (levelKey.empty() || stars <= best) return best;
    host::Preferences::setInt(starsKey(levelKey), std::clamp(stars, 0, 3));
    save();
    return bestStars(levelKey);
}

bool PlayerProgress::hintShown(std::string_view hint) { return host::Preferences::getInt(hintKey(hint), 0) != 0; }

void PlayerProgress::markHintShown(std::string_view hint) {
    if (hintShown(hint)) return;
    host::Preferences::setInt(hintKey(hint), 1);
    save();
}
