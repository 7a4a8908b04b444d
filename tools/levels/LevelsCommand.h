// The command line of `hatchway-levels`: the level tools over the game's level list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace levels {

std::string levelsUsage();

// Runs the command in `args` (without the program name); returns the exit status: 0 success,
// 1 a level failed or a file could not be written, 2 a wrong command line or an unknown level.
int runLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
