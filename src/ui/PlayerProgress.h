// What the game remembers of the player beyond the saved level number: the best stars of each
// level and the tutorial hints already shown. Kept in the preference store (keys
// "Progress_Stars_<level key>" and "Progress_Hint_<hint>"), saved at each change, so DataSO and
// its save file stay as they are.
#pragma once

#include <string>
#include <string_view>

struct PlayerProgress {
    // 0 when the level was never completed.
    static int bestStars(std::string_view levelKey);
    // Keeps `stars` when it beats the best so far; returns the best after the call.
    static int keepStars(std::string_view levelKey, int stars);

    static bool hintShown(std::string_view hint);
    static void markHintShown(std::string_view hint);
};
