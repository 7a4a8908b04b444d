// The texts the player reads that code writes (the rest, the tutorial hints included, are the text
// labels of the UI template and the localization tables).
#pragma once

namespace PlayerTexts {

inline constexpr const char* kSpotted = "!";

}  // namespace PlayerTexts
