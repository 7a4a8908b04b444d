// The texts the player reads that code writes (the rest are the text labels of the UI template).
// Kept in one place so they are easy to hand to localization.
#pragma once

namespace PlayerTexts {

inline constexpr const char* kCubeHint = "hold still next to a cube to pick it up";
inline constexpr const char* kConeHint = "stay out of the guards' vision cones";
inline constexpr const char* kSpotted = "!";

}  // namespace PlayerTexts
