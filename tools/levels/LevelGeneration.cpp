/*
 * Turns a seed and a difficulty into written level files by trying designs until one passes. Each
 * design goes to a scratch file, is proven by playing it in fresh games, and then has its slack
 * measured by replaying the proven script with later and later starts. The proof must come first,
 * because the slack runs replay the script it leaves in the verdict, and only a verdict of Kept
 * goes on to them. A single given template can be put through the same two steps without any
 * designing or writing.
 */
#include "LevelGeneration.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "GameSession.h"
#include "Route.h"
#include "RouteSolver.h"
#include "SolutionPlay.h"
#include "WorldPool.h"
#include "host/files/Files.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// A route solved in a fresh game of the template on its own.
SolveResult walkRoute(const std::string& templateFile, const std::string& text, const std::string& source,
                      const std::string& assetDir, int maxFrames) {
    // Parse and load failures come back in the same `error` field as a failed walk, and
    // proveSolution copies it into the reason for refusing the candidate.
    SolveResult r;
    std::optional<Route> route = parseRoute(text, source, r.error);
    if (!route) return r;
    GameSession game({.assetDir = assetDir, .levelFile = templateFile});
    if (!game.ok()) {
        r.error = game.error();
        return r;
    }
    game.step();  // the level loads in the first frame
    return solveRoute(game, *route, {.maxFrames = maxFrames});
}

// A temporary directory removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and `pattern` holds
        // the real name afterwards. On failure the path stays empty, which generateLevel checks
        // before it uses the directory.
        std::string pattern = (fs::temp_directory_path(ec) / "hatchway-generate-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!_path.empty()) fs::remove_all(_path, ignored);
    }
    // A copy's destructor would remove the directory while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

std::string outcomeText(const CandidateVerdict& v) {
    switch (v.outcome) {
        case CandidateVerdict::Outcome::Kept:
            return "kept";
        case CandidateVerdict::Outcome::Unproved:
            return "refused, not proven: " + v.reason;
        case CandidateVerdict::Outcome::Trivial:
            return "refused, trivial: " + v.reason;
        case CandidateVerdict::Outcome::OutOfBand:
            return "refused, out of its band: " + v.reason;
    }
    return "";
}

}  // namespace

std::string slackText(const CandidateVerdict& v) {
    // A closed band sets slackBelow and slackAtLeast together, so the range is tested first.
    // slackBelow is the delay that failed, hence one less: slack 8 with slackBelow 60 reads "8 to
    // 59".
    if (v.slackBelow > 0) return fmt::format("{} to {}", v.slack, v.slackBelow - 1);
    return fmt::format("{}{}", v.slack, v.slackAtLeast ? "+" : "");
}

std::string rootNameFor(const std::string& name) {
    // Only digits may follow the prefix: "level07" becomes "Level 07", while "level7b" stays as it
    // is. The size test keeps out the bare "level", whose empty rest would pass the digit test.
    if (name.size() > 5 && name.rfind("level", 0) == 0 && name.find_first_not_of("0123456789", 5) == std::string::npos)
        return "Level " + name.substr(5);
    return name;
}

namespace {

// Finds a script that completes the level, then applies the tests that need no late starts. The
// verdict begins as Unproved, so the early returns only fill in the reason. Kept means here that
// the slack is still to be judged.
CandidateVerdict proveSolution(const std::string& templateFile, const std::string& routeText,
                               const std::string& straightRoute, const Difficulty& difficulty,
                               const ProveOptions& options) {
    CandidateVerdict v;
    const std::string solutionSource = "solutions/" + options.name + ".txt";
    const LevelEntry entry{.number = 1, .name = options.name, .solutionPath = solutionSource};
    const PlayOptions onItsOwn{.assetDir = options.assetDir, .grace = 120, .levelFile = templateFile};

    // A solution, proven by a replay in a fresh game: the automatic solver's first.
    std::string reasons;
    // When the solver fails, or its script does not survive the replay, the reason is noted and
    // the route gets its turn. These notes are seen only if the route fails too.
    if (options.useAuto) {
        AutoResult a = solveAutoFile(templateFile, {.assetDir = options.assetDir, .budget = options.autoBudget});
        if (a.solved) {
            const PlayResult replay = playScript(entry, a.script, solutionSource, onItsOwn);
            if (replay.completed) {
                v.provedBy = "automatic solver";
                v.script = a.script;
                // The length is taken from the replay, as it is for the route below, so both kinds
                // of solution are measured alike against the band.
                v.length = replay.frames;
            } else {
                reasons = "the automatic solver's script fails in a replay (" + replay.reason + "); ";
            }
        } else {
            reasons = "the automatic solver: " + a.reason + "; ";
        }
    }
    // An empty provedBy means that no solution has been found yet.
    if (v.provedBy.empty()) {
        const SolveResult walked = walkRoute(templateFile, routeText, "solutions/routes/" + options.name + ".route",
                                             options.assetDir, 60 * 60);
        if (!walked.completed) {
            v.reason = reasons + "the route: " + walked.error;
            return v;
        }
        const PlayResult replay = playScript(entry, walked.script, solutionSource, onItsOwn);
        if (!replay.completed) {
            v.reason = reasons + "the route's script fails in a replay (" + replay.reason + ")";
            return v;
        }
        v.provedBy = "route";
        v.script = walked.script;
        v.length = replay.frames;
    }

    // The straight walk gets a limit of 2400 frames, against 3600 for the designed route. It comes
    // before the length test, so a level that fails both is reported as trivial.
    const SolveResult straight = walkRoute(templateFile, straightRoute, "straight walk", options.assetDir, 60 * 40);
    if (straight.completed) {
        v.outcome = CandidateVerdict::Outcome::Trivial;
        v.reason = fmt::format("the straight walk completes it in {} frames", straight.frames);
        return v;
    }
    // Both ends belong to the band: in one of 600 to 1200 frames, 600 and 1200 pass and 599 is
    // refused.
    if (v.length < difficulty.minLength || v.length > difficulty.maxLength) {
        v.outcome = CandidateVerdict::Outcome::OutOfBand;
        v.reason =
            fmt::format("{} frames long, the band is {} to {}", v.length, difficulty.minLength, difficulty.maxLength);
        return v;
    }
    v.outcome = CandidateVerdict::Outcome::Kept;
    return v;
}

// Fills in the slack fields and either leaves the verdict Kept or turns it into OutOfBand.
// `v.script` must already have completed the level from a normal start, which is why the delays
// tried below begin at 1.
void judgeSlack(CandidateVerdict& v, const std::string& templateFile, const Difficulty& difficulty,
                const ProveOptions& options, int workers) {
    const std::string solutionSource = "solutions/" + options.name + ".txt";
    const LevelEntry entry{.number = 1, .name = options.name, .solutionPath = solutionSource};
    // An open band needs only its least; a closed one a failure below its most.
    const int least = std::min(difficulty.minSlack, options.slackLimit);
    // With a limit of 30, a band of 10 to 90 counts as open, since delay 90 is beyond the limit,
    // and only delays 1 to 10 are run. With a limit of 120 the same band is closed and delay 90 is
    // run first. A most of 120 or more is open whatever the limit.
    const bool open = difficulty.maxSlack >= 120 || options.slackLimit < difficulty.maxSlack;
    const int most = open ? least : difficulty.maxSlack;
    v.slack = most;
    v.slackAtLeast = true;
    // A closed band wants a tightly timed level: one still completed when started its most frames
    // late is refused at once, without trying every delay below.
    if (!open) {
        const PlayOptions late{
            .assetDir = options.assetDir, .startDelay = most, .grace = 120, .levelFile = templateFile};
        if (playScript(entry, v.script, solutionSource, late).completed) {
            v.outcome = CandidateVerdict::Outcome::OutOfBand;
            v.reason = fmt::format("still completed when started {} frames late, the band is {} to {}", most,
                                   difficulty.minSlack, difficulty.maxSlack - 1);
            return;
        }
    }
    // The least delays of the band, in batches of the worlds that run at once; the first failure in
    // order ends it. A closed band needs no more: its most has already failed.
    const int tried = open ? most : least;
    // Success is assumed: the slack starts at the highest delay to be tried, and only a failure in
    // the loop lowers it. With a least of 0 the loop does not run and the slack stays 0.
    v.slack = tried;
    if (!open) v.slackBelow = most;
    const int batch = worldsAtOnce(workers);
    // Chars rather than vector<bool>, whose elements share bytes: the workers write neighbouring
    // elements at the same time.
    std::vector<char> completed(static_cast<std::size_t>(batch));
    // With batches of 4 and 10 delays to try, the runs are 1 to 4, 5 to 8 and 9 to 10. If delay 7
    // is the first to fail, it has index 2 in the batch from 5, so the slack is 5 + 2 - 1 = 6 and
    // no further batch starts.
    for (int from = 1; from <= tried && v.slackAtLeast; from += batch) {
        const int count = std::min(batch, tried - from + 1);
        runWorlds(std::size_t(count), workers, [&](std::size_t i) {
            const PlayOptions late{
                .assetDir = options.assetDir, .startDelay = from + int(i), .grace = 120, .levelFile = templateFile};
            completed[i] = playScript(entry, v.script, solutionSource, late).completed;
        });
        for (int i = 0; i < count; ++i)
            if (!completed[std::size_t(i)]) {
                v.slack = from + i - 1;
                v.slackAtLeast = false;
                // Clears the upper bound, so that slackText prints the exact number instead of a
                // range.
                v.slackBelow = -1;
                break;
            }
    }
    // `tried` equals `least` for open and closed bands alike, so a single failed delay in the loop
    // puts the slack below `least` and refuses the candidate.
    if (v.slack < least) {
        v.outcome = CandidateVerdict::Outcome::OutOfBand;
        v.reason = fmt::format("slack {}, the band is {} to {}{}", slackText(v), difficulty.minSlack,
                               difficulty.maxSlack, open ? "+" : "");
    }
}

}  // namespace

CandidateVerdict proveCandidate(const std::string& templateFile, const std::string& routeText,
                                const std::string& straightRoute, const Difficulty& difficulty,
                                const ProveOptions& options) {
    CandidateVerdict v = proveSolution(templateFile, routeText, straightRoute, difficulty, options);
    if (v.outcome == CandidateVerdict::Outcome::Kept) judgeSlack(v, templateFile, difficulty, options, 1);
    return v;
}

GenerateResult generateLevel(std::uint64_t seed, int level, const GenerateOptions& options) {
    GenerateResult result;
    const Difficulty* difficultyOf = difficulty(level);
    // designLevel accepts only difficulties in range, so an unknown one ends here, before any
    // directory is made.
    if (!difficultyOf) {
        result.error = fmt::format("no difficulty {} (from {} to {})", level, kEasiest, kHardest);
        return result;
    }
    // Lives until the function returns, so the candidates' files stay readable through the proofs
    // and the slack runs, and are removed on the error returns too.
    ScratchDir scratch;
    if (scratch.path().empty()) {
        result.error = "no temporary directory could be made";
        return result;
    }
    const std::string rootName = rootNameFor(options.name);
    const ProveOptions prove{.assetDir = options.assetDir,
                             .name = options.name,
                             .useAuto = options.useAuto,
                             .autoBudget = options.autoBudget,
                             .slackLimit = options.slackLimit};

    // Batches of attempts, their solutions proven side by side; then the slack of each that passed,
    // in attempt order, until one is kept.
    const int batch = worldsAtOnce(options.workers);
    std::optional<int> kept;
    for (int from = 0; from < options.attempts && !kept; from += batch) {
        // The last batch may be short: 48 attempts in batches of 5 end with one of 3, starting at
        // attempt 45.
        const int count = std::min(batch, options.attempts - from);
        std::vector<LevelDesign> designs(static_cast<std::size_t>(count));
        std::vector<CandidateVerdict> verdicts(static_cast<std::size_t>(count));
        std::vector<std::string> files(static_cast<std::size_t>(count));
        // Each call writes only the elements at its own index, and the vectors do not grow
        // meanwhile, so no lock is needed.
        runWorlds(std::size_t(count), options.workers, [&](std::size_t i) {
            designs[i] = designLevel(seed, level, from + int(i), rootName);
            // The attempt number goes into the directory name, so the files of a batch do not
            // collide while each keeps the level's own file name.
            files[i] = fmt::format("{}/{}-{}/{}.json", scratch.path(), options.name, from + int(i), options.name);
            std::error_code ec;
            fs::create_directories(fs::path(files[i]).parent_path(), ec);
            if (!host::Files::writeAtomic(files[i], designs[i].templateText)) {
                // The outcome is still Unproved, so a failed write counts as one refused attempt
                // and the search goes on.
                verdicts[i].reason = "cannot write " + files[i];
                return;
            }
            verdicts[i] =
                proveSolution(files[i], designs[i].routeText, designs[i].straightRoute(), *difficultyOf, prove);
        });
        // The slack is judged here and not inside the batch, so the workers can share one
        // candidate's delays, and designs after the kept one are not measured at all.
        for (int i = 0; i < count && !kept; ++i) {
            CandidateVerdict& v = verdicts[std::size_t(i)];
            if (v.outcome == CandidateVerdict::Outcome::Kept)
                judgeSlack(v, files[std::size_t(i)], *difficultyOf, prove, options.workers);
            // Reported after the slack has had its say, and before the verdict is moved into the
            // result.
            if (options.progress) options.progress(fmt::format("attempt {}: {}", from + i, outcomeText(v)));
            if (v.outcome == CandidateVerdict::Outcome::Kept) {
                kept = from + i;
                result.design = std::move(designs[std::size_t(i)]);
                result.verdict = std::move(v);
            }
        }
    }
    if (!kept) {
        result.error = fmt::format("no design of difficulty {} from seed {} was kept in {} attempts", level, seed,
                                   options.attempts);
        return result;
    }

    std::string levelSO = options.name;
    // "level37" gives "Level37.json". The cast is needed because toupper is undefined for negative
    // char values.
    levelSO[0] = char(std::toupper(static_cast<unsigned char>(levelSO[0])));
    const std::string templatePath = "templates/levels/" + options.name + ".json";
    const std::vector<std::pair<std::string, std::string>> files{
        {templatePath, result.design.templateText},
        {"levels/" + levelSO + ".json",
         fmt::format("{{ \"type\": \"LevelSO\", \"fields\": {{ \"levelPrefab\": {{ \"asset\": \"{}\" }} }} }}\n",
                     templatePath)},
        {"solutions/" + options.name + ".txt", result.verdict.script},
        {"solutions/routes/" + options.name + ".route", result.design.routeText},
    };
    // The first failed write stops the rest and leaves `ok` false, with `result.files` naming what
    // had been written by then.
    for (const auto& [path, text] : files) {
        const std::string full = options.outDir + "/" + path;
        std::error_code ec;
        fs::create_directories(fs::path(full).parent_path(), ec);
        if (!host::Files::writeAtomic(full, text)) {
            result.error = "cannot write " + full;
            return result;
        }
        result.files.push_back(path);
    }
    result.ok = true;
    return result;
}

}  // namespace levels
