// Generating a level: designs (LevelDesigner.h) are tried in attempt order until one is proven and
// fits its difficulty, and that one is written with its solution. A candidate is kept only when
//   - a solution of it completes it in a full replay in a fresh game: the automatic solver's
//     (AutoSolver.h) when it solves the candidate, else the one the route solver records from the
//     route the design was laid out with;
//   - the straight walk to its eggs and the gate does not complete it (no trivial level);
//   - that solution's slack and length fall within the difficulty's band (Difficulty.h); a band
//     closed above also needs the solution to fail when started its most frames late.
// Attempts are proven side by side, but the first kept in attempt order is the one written, so
// the files are the same byte for byte whatever the number of workers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AutoSolver.h"
#include "Difficulty.h"
#include "LevelDesigner.h"

namespace levels {

struct ProveOptions {
    std::string assetDir{};
    std::string name = "generated";  // the level's name: its solution's and route's file names
    bool useAuto = true;             // try the automatic solver before the route
    AutoBudget autoBudget{};
    // The slack is measured with at most this many start delays: a band reaching further is
    // judged by what was tried (a quick look at a design; the shipped levels use the whole band).
    int slackLimit = 120;
};

struct CandidateVerdict {
    enum class Outcome { Kept, Unproved, Trivial, OutOfBand };
    Outcome outcome = Outcome::Unproved;
    std::string provedBy;       // "automatic solver" or "route"
    std::string script;         // the proven solution
    int length = 0;             // level frames the proving replay took
    int slack = -1;             // the largest start delay tried at which the solution still completed...
    bool slackAtLeast = false;  // ...and every one up to it did: the slack is at least `slack`
    int slackBelow = -1;        // when above 0, the slack is also below this (that delay failed)
    std::string reason;         // why it was not kept
};

// Proves the candidate template at `templateFile` (played on its own, as `hatchway --level`).
CandidateVerdict proveCandidate(const std::string& templateFile, const std::string& routeText,
                                const std::string& straightRoute, const Difficulty& difficulty,
                                const ProveOptions& options);

struct GenerateOptions {
    std::string assetDir{};
    std::string outDir;              // files go to templates/levels/, levels/, solutions/ under it
    std::string name = "generated";  // the template's file name without ".json"
    int workers = 1;
    int attempts = 48;  // designs tried before giving up
    bool useAuto = true;
    AutoBudget autoBudget{};
    int slackLimit = 120;  // as ProveOptions::slackLimit
    // Called in attempt order with a line on each attempt ("attempt 2: refused: ...").
    std::function<void(const std::string&)> progress{};
};

struct GenerateResult {
    bool ok = false;
    LevelDesign design;
    CandidateVerdict verdict;
    std::vector<std::string> files;  // written, relative to outDir
    std::string error;
};

GenerateResult generateLevel(std::uint64_t seed, int difficulty, const GenerateOptions& options);

// "Level 37" for "level37"; other names as they are.
std::string rootNameFor(const std::string& name);

// "12+", "40" or "5 to 89" (frames).
std::string slackText(const CandidateVerdict& verdict);

}  // namespace levels
