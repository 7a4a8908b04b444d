// The shipped levels by number (1..kLevelCount): their template, their LevelSO asset and their
// solution, as paths below assets/.
#pragma once

#include <string>

#include <fmt/format.h>

namespace levels {

constexpr int kLevelCount = 12;

inline std::string templatePath(int n) { return fmt::format("templates/levels/level{:02}.json", n); }
inline std::string levelAssetPath(int n) { return fmt::format("levels/Level{:02}.json", n); }
inline std::string solutionPath(int n) { return fmt::format("solutions/level{:02}.txt", n); }
inline std::string routePath(int n) { return fmt::format("solutions/routes/level{:02}.route", n); }

}  // namespace levels
