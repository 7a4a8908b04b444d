#include "AutoSolver.h"

namespace levels {

AutoResult solveAuto(const LevelEntry& level, const AutoOptions&) {
    AutoResult r;
    r.reason = level.name + ": the automatic solver is not built yet";
    return r;
}

AutoResult solveAutoFile(const std::string& templateFile, const AutoOptions&) {
    AutoResult r;
    r.reason = templateFile + ": the automatic solver is not built yet";
    return r;
}

}  // namespace levels
