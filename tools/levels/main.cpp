// The `hatchway-levels` program: the level tools (docs/levels.md).
#include <iostream>
#include <string>
#include <vector>

#include "LevelsCommand.h"

int main(int argc, char** argv) {
    return levels::runLevelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
