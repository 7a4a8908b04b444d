/*
 * Carries the hatchway-levels tool from argument list to exit status. parse turns the arguments
 * into one CommandLine and refuses options that do not fit the command; runLevelsCommand then
 * reads the level list, resolves the named levels to pointers into it and hands over to a function
 * for the command or straight to the code that does the work. Results go to `out` and complaints
 * to `err`. A LogScope lives for the whole run, so game errors reach `err` once each unless
 * --verbose is given. The list has to outlive the pointers taken from it.
 */
#include "LevelsCommand.h"

#include <chrono>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "LevelGeneration.h"
#include "AutoSolver.h"
#include "LevelList.h"
#include "LevelPreview.h"
#include "LevelTrace.h"
#include "Slack.h"
#include "SolutionPlay.h"
#include "SolutionWriter.h"
#include "WorldPool.h"
#include "host/core/Log.h"

namespace levels {

namespace {

// Exit status for a request that cannot be carried out, including an unknown level or a missing
// asset directory; kFailed is for work that was tried and did not succeed.
constexpr int kUsage = 2;
constexpr int kFailed = 1;

// Everything the arguments can say, with the default of each option. Some fields serve several
// commands: `maxDelay` limits slack, ramp and the slack column of solve --auto --all, and `out` is
// a file for solve and preview but a directory for generate. `flags` remembers which options were
// typed, which the values alone cannot tell when an option is set to its default.
struct CommandLine {
    std::string assetDir;
    int workers = defaultWorkers();
    bool verbose = false;
    std::string command;
    std::vector<std::string> levels;  // the positional arguments after the command
    std::set<std::string> flags;      // the command's own flags that were given
    std::string out;
    bool trace = false;
    int maxDelay = 120;
    int every = 30;
    bool fromPrevious = false;
    PreviewView view = PreviewView::Above;
    std::uint64_t seed = 0;
    int difficulty = 0;
    std::string name = "generated";
    int attempts = 48;
    bool noAuto = false;
    bool autoSolve = false;  // solve: from the template alone
    bool all = false;        // solve --auto: every level, as a table
    AutoBudget budget{};
};

// Each command's own flags; --assets, --jobs and --verbose go with every command.
const std::map<std::string, std::set<std::string>, std::less<>>& commandFlags() {
    // parse checks the command and its flags against this table. A new command needs an entry here
    // as well as a branch in runLevelsCommand, or it is refused as unknown; a new flag needs an
    // entry here and a branch in parse.
    static const std::map<std::string, std::set<std::string>, std::less<>> flags{
        {"list", {}},
        {"verify", {}},
        {"solve", {"--out", "--trace", "--auto", "--all", "--max", "--steps", "--replays"}},
        {"preview", {"--out", "--view"}},
        {"slack", {"--max"}},
        {"ramp", {"--max"}},
        {"trace", {"--every", "--from-previous"}},
        {"generate", {"--seed", "--difficulty", "--out", "--name", "--attempts", "--no-auto"}},
    };
    return flags;
}

// Accepts the text only when all of it is one number of at least `least`: "12x", "", "+5" and a
// value too large for int all fail. `out` keeps its old value on failure.
bool parseCount(const std::string& s, int least, int& out) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size() || n < least) return false;
    out = n;
    return true;
}

// The parsed command line, or the reason it is wrong in `error`.
std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // The loop takes the arguments in order without judging how they combine, since options may
    // come before the command. The checks across options follow it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again.
        // Whatever follows is taken, even a word that starts with "--". `a` is still bound to the
        // option itself, so messages name the right one.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        auto count = [&](int least, int& out) {
            std::optional<std::string> v = value(least > 0 ? "a whole number above 0" : "a whole number");
            if (!v) return false;
            if (parseCount(*v, least, out)) return true;
            error = a + (least > 0 ? " needs a whole number above 0" : " needs a whole number");
            return false;
        };
        if (a.rfind("--", 0) != 0) {
            if (c.command.empty())
                c.command = a;
            else
                c.levels.push_back(a);
            continue;
        }
        // The three general options are left out because the table does not list them; noted here,
        // they would be refused for every command.
        if (a != "--assets" && a != "--jobs" && a != "--verbose") c.flags.insert(a);
        if (a == "--assets") {
            std::optional<std::string> v = value("a directory");
            if (!v) return std::nullopt;
            c.assetDir = *v;
        } else if (a == "--jobs") {
            if (!count(1, c.workers)) return std::nullopt;
        } else if (a == "--verbose") {
            c.verbose = true;
        } else if (a == "--out") {
            std::optional<std::string> v = value("a file name");
            if (!v) return std::nullopt;
            c.out = *v;
        } else if (a == "--trace") {
            c.trace = true;
        } else if (a == "--auto") {
            c.autoSolve = true;
        } else if (a == "--all") {
            c.all = true;
        } else if (a == "--steps") {
            int n = 0;
            if (!count(1, n)) return std::nullopt;
            c.budget.searchSteps = n;
        } else if (a == "--replays") {
            if (!count(1, c.budget.replays)) return std::nullopt;
        } else if (a == "--max") {
            if (!count(0, c.maxDelay)) return std::nullopt;
        } else if (a == "--every") {
            if (!count(1, c.every)) return std::nullopt;
        } else if (a == "--from-previous") {
            c.fromPrevious = true;
        } else if (a == "--seed") {
            std::optional<std::string> v = value("a whole number");
            if (!v) return std::nullopt;
            // Read as an unsigned 64-bit number, a wider range than count allows. from_chars takes
            // no minus sign for an unsigned type, so "-1" is refused.
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), c.seed);
            if (ec != std::errc() || p != v->data() + v->size()) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--difficulty") {
            if (!count(1, c.difficulty)) return std::nullopt;
            if (c.difficulty > kHardest) {
                error = fmt::format("--difficulty needs a number from {} to {}", kEasiest, kHardest);
                return std::nullopt;
            }
        } else if (a == "--name") {
            std::optional<std::string> v = value("a level name");
            if (!v) return std::nullopt;
            c.name = *v;
            // With no dot, slash or capital allowed, the name stays a single path component and
            // cannot differ from another name by case alone.
            if (c.name.empty() ||
                c.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
                error = "--name needs a level name of small letters, digits, '_' and '-'";
                return std::nullopt;
            }
        } else if (a == "--attempts") {
            if (!count(1, c.attempts)) return std::nullopt;
        } else if (a == "--no-auto") {
            c.noAuto = true;
        } else if (a == "--view") {
            std::optional<std::string> v = value("above or start");
            if (!v) return std::nullopt;
            if (*v != "above" && *v != "start") {
                error = "--view needs above or start";
                return std::nullopt;
            }
            c.view = *v == "start" ? PreviewView::Start : PreviewView::Above;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (c.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    auto known = commandFlags().find(c.command);
    if (known == commandFlags().end()) {
        error = "unknown command '" + c.command + "'";
        return std::nullopt;
    }
    // Unknown options were refused in the loop; here the known ones are matched to the command,
    // and the first mismatch in the set's sorted order is reported.
    for (const std::string& f : c.flags)
        if (!known->second.count(f)) {
            error = f + " is not an option of " + c.command;
            return std::nullopt;
        }
    if (c.command == "solve") {
        // The table allows these for solve as a whole, but the route-based form would silently
        // ignore them. --out and --trace serve both forms.
        for (const char* f : {"--all", "--max", "--steps", "--replays"})
            if (c.flags.count(f) && !c.autoSolve) {
                error = std::string(f) + " goes with solve --auto";
                return std::nullopt;
            }
        if (c.all && (!c.levels.empty() || !c.out.empty())) {
            error = "solve --auto --all takes no level and no --out";
            return std::nullopt;
        }
    }
    const bool oneLevel =
        (c.command == "solve" && !c.all) || c.command == "preview" || c.command == "slack" || c.command == "trace";
    // runLevelsCommand indexes levels[0] or chosen[0] for these commands without a check of its
    // own and relies on this one.
    if (oneLevel && c.levels.size() != 1) {
        error = c.command + " needs one level";
        return std::nullopt;
    }
    if ((c.command == "list" || c.command == "ramp") && !c.levels.empty()) {
        error = c.command + " takes no level";
        return std::nullopt;
    }
    if (c.command == "generate") {
        if (!c.levels.empty()) {
            error = "generate takes no level";
            return std::nullopt;
        }
        // Seed and difficulty are looked up in `flags` because a given --seed 0 has the same value
        // as the default.
        if (!c.flags.count("--seed") || !c.flags.count("--difficulty") || c.out.empty()) {
            error = "generate needs --seed S, --difficulty D and --out DIR";
            return std::nullopt;
        }
    }
    if (c.command == "preview" && c.out.empty()) {
        error = "preview needs --out FILE.png";
        return std::nullopt;
    }
    return c;
}

// While a command runs, the game's log stays off standard error except for its errors (all of it
// with --verbose).
class LogScope {
public:
    // Silences the log's own output and puts a filter in its place for the object's lifetime. With
    // `verbose` nothing is changed and no sink is added. The earlier stderr setting is kept either
    // way, because the destructor puts it back in both cases.
    LogScope(bool verbose, std::ostream& err) : _hadStderr(host::Log::stderrEnabled()) {
        if (verbose) return;
        host::Log::setStderr(false);
        // Every game a command plays reads the same content: each error is shown once.
        _sink = host::Log::addSink([this, &err](const host::LogLine& line) {
            if (line.level == host::LogLevel::Error && _shown.insert(line.text).second)
                err << "error: " << line.text << "\n";
        });
    }
    ~LogScope() {
        // The sink refers to this object and to the caller's stream, so it must be gone before
        // either of them is.
        if (_sink) host::Log::removeSink(*_sink);
        host::Log::setStderr(_hadStderr);
    }
    // A copy would remove the same sink a second time, and the sink points at one particular
    // object.
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    bool _hadStderr;
    std::optional<int> _sink;
    std::set<std::string> _shown;
};

std::string names(const std::vector<const LevelEntry*>& levels) {
    std::string s;
    for (const LevelEntry* l : levels) s += (s.empty() ? "" : ", ") + l->name;
    return s;
}

int verify(const CommandLine& c, const std::vector<const LevelEntry*>& levels, std::ostream& out, std::ostream& err) {
    // Sized up front so that worlds running side by side each write to their own element and the
    // vector never grows under them.
    std::vector<PlayResult> results(levels.size());
    runWorlds(
        levels.size(), c.workers,
        [&](std::size_t i) { results[i] = playSolution(*levels[i], {.assetDir = c.assetDir}); },
        [&](std::size_t i) { out << resultLine(*levels[i], results[i]) << std::endl; });
    std::vector<const LevelEntry*> failed;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!results[i].completed) failed.push_back(levels[i]);
    if (failed.empty()) return 0;
    err << fmt::format("{} of {} levels failed: {}\n", failed.size(), levels.size(), names(failed));
    return kFailed;
}

int ramp(const CommandLine& c, const LevelList& list, std::ostream& out) {
    std::vector<Slack> slacks;
    for (const LevelEntry& l : list.levels)
        slacks.push_back(measureSlack(l, {.assetDir = c.assetDir, .maxDelay = c.maxDelay, .workers = c.workers}));
    out << rampTable(list.levels, slacks);
    // A negative slack means that the solution fails; zero still passes.
    for (const Slack& s : slacks)
        if (s.slack < 0) return kFailed;
    return 0;
}

int solve(const CommandLine& c, const LevelList& list, const LevelEntry& level, std::ostream& out, std::ostream& err) {
    WriteResult r = writeSolution(list, level, {.assetDir = c.assetDir, .out = c.out, .trace = c.trace});
    // `written` and `ok` are looked at separately, so a file that was written is reported even
    // when the result as a whole is an error.
    if (r.written)
        out << fmt::format("{}: {} frames ({:.1f} s), replayed in {}, written to {}\n", level.name, r.frames,
                           r.frames / 60.0, r.replayed, r.path);
    if (!r.ok) err << r.error << "\n";
    return r.ok ? 0 : kFailed;
}

int generate(const CommandLine& c, std::ostream& out, std::ostream& err) {
    GenerateOptions options{.assetDir = c.assetDir,
                            .outDir = c.out,
                            .name = c.name,
                            .workers = c.workers,
                            .attempts = c.attempts,
                            .useAuto = !c.noAuto};
    // endl flushes, so progress shows while the generator runs. The callback holds references to
    // `c` and `out`, so it must not be kept beyond this call.
    options.progress = [&](const std::string& line) { out << c.name << ": " << line << std::endl; };
    const GenerateResult r = generateLevel(c.seed, c.difficulty, options);
    if (!r.ok) {
        err << "hatchway-levels: " << c.name << ": " << r.error << "\n";
        return kFailed;
    }
    out << fmt::format(
        "{}: difficulty {}, seed {}, attempt {}, {} look, proved by the {}: {} frames ({:.1f} s), "
        "slack {} frames\n",
        c.name, c.difficulty, c.seed, r.design.attempt, r.design.look, r.verdict.provedBy, r.verdict.length,
        r.verdict.length / 60.0, slackText(r.verdict));
    for (const std::string& f : r.files) out << "  " << c.out << "/" << f << "\n";
    return 0;
}

AutoOptions autoOptions(const CommandLine& c) {
    return {.assetDir = c.assetDir, .budget = c.budget, .workers = c.workers, .maxSlack = c.maxDelay, .trace = c.trace};
}

std::string autoLine(const std::string& name, const AutoResult& r) {
    if (!r.solved)
        return fmt::format("{}: not solved ({} search steps, {} replays): {}", name, r.searchSteps, r.replays,
                           r.reason);
    return fmt::format("{}: solved in {} frames ({:.1f} s), {} search steps, {} replays", name, r.frames,
                       r.frames / 60.0, r.searchSteps, r.replays);
}

// Solves one level from its template alone and writes the proven script.
int solveAutoOne(const CommandLine& c, const LevelList& list, const std::string& key, std::ostream& out,
                 std::ostream& err) {
    // A key found in the list defaults to the level's solution file below the asset root, so
    // solving level05 replaces its shipped solution unless --out is given. Any other key is
    // treated as a template file and defaults to the working directory: "designs/maze.json" gives
    // "maze.txt".
    const LevelEntry* level = list.find(key);
    AutoResult r;
    std::string name = key, path = c.out;
    if (level) {
        r = solveAuto(*level, autoOptions(c));
        name = level->name;
        if (path.empty()) path = (std::filesystem::path(assetRoot(c.assetDir)) / level->solutionPath).string();
    } else {
        r = solveAutoFile(key, autoOptions(c));
        name = std::filesystem::path(key).stem().string();
        if (path.empty()) path = name + ".txt";
    }
    out << autoLine(name, r) << "\n";
    // Returning before the file is opened keeps an existing solution intact when the search fails,
    // as opening it truncates it.
    if (!r.solved) return kFailed;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << r.script;
    // Closing first flushes the buffer, so the test below catches a failed open and a failed write
    // alike.
    file.close();
    if (!file) {
        err << "hatchway-levels: could not write " << path << "\n";
        return kFailed;
    }
    out << "written to " << path << "\n";
    return 0;
}

// Solves every level from its template alone: level, solved or not, time taken, length, slack.
int solveAutoAll(const CommandLine& c, const LevelList& list, std::ostream& out) {
    const AutoOptions options = autoOptions(c);
    out << "| # | level | solved | time (s) | length (frames) | slack (frames) | search steps | replays |\n"
           "|---|---|---|---|---|---|---|---|\n";
    int unsolved = 0;
    for (const LevelEntry& l : list.levels) {
        const auto start = std::chrono::steady_clock::now();
        AutoResult r = solveAuto(l, options);
        // The clock is read before measureAutoSlack, so the time column covers the solving alone.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        measureAutoSlack(l, r, options);
        if (!r.solved) ++unsolved;
        // Three cases: "-" when unsolved, "fails" for a negative slack, otherwise the number, with
        // a plus when it is only a lower bound, such as "120+".
        const std::string slack = !r.solved     ? "-"
                                  : r.slack < 0 ? "fails"
                                                : fmt::format("{}{}", r.slack, r.slackAtLeast ? "+" : "");
        out << fmt::format("| {} | {} | {} | {:.1f} | {} | {} | {} | {} |", l.number, l.name, r.solved ? "yes" : "no",
                           seconds, r.solved ? std::to_string(r.frames) : "-", slack, r.searchSteps, r.replays)
            << std::endl;
    }
    out << fmt::format("{} of {} levels solved\n", list.levels.size() - std::size_t(unsolved), list.levels.size());
    return unsolved == 0 ? 0 : kFailed;
}

}  // namespace

// The numbers in this text are typed in: the default of 120 repeats CommandLine::maxDelay, and
// 1..10 stands for the range that parse takes from kEasiest and kHardest. Change them together.
std::string levelsUsage() {
    return "Usage: hatchway-levels [--assets DIR] [--jobs N] [--verbose] COMMAND [LEVEL...] [options]\n"
           "  list                        the levels of the level list, in play order\n"
           "  verify [LEVEL...]           play each level's shipped solution (all levels by default);\n"
           "                              one line per level, exit status 1 when one fails\n"
           "  solve LEVEL [--out FILE] [--trace]\n"
           "                              write the level's solution from its route\n"
           "  solve LEVEL --auto [--out FILE] [--steps N] [--replays N] [--trace]\n"
           "                              find a solution from the level's template alone (no route)\n"
           "  solve --auto --all [--max N] solve every level that way: a table with time, length, slack\n"
           "  preview LEVEL --out FILE.png [--view above|start]\n"
           "                              draw the level from above (or as the camera first sees it)\n"
           "  slack LEVEL [--max N]       the largest start delay (frames, up to N, default 120) at which\n"
           "                              the shipped solution still completes the level\n"
           "  ramp [--max N]              slack and solution length of every level, as a table\n"
           "  trace LEVEL [--every N] [--from-previous]\n"
           "                              where everything is every N frames while the solution plays\n"
           "  generate --seed S --difficulty D --out DIR [--name NAME] [--attempts N] [--no-auto]\n"
           "                              design a level of difficulty D (1..10) from seed S, prove it and\n"
           "                              write its template, LevelSO, solution and route under DIR\n"
           "LEVEL is a level's name (level05), its number in the list (5) or its template path.\n"
           "  --assets DIR                read the assets from DIR instead of the built-in directory\n"
           "  --jobs N                    game worlds to run at once (default: one per core)\n"
           "  --verbose                   show the game's whole log on standard error\n";
}

// Goes from cheap checks to costly ones: help, the command line, the asset directory, then the
// level list, which is read by starting a game. Help wins even over a faulty command line. Returns
// 0 when all went well, kFailed when work or a list entry failed, and kUsage when the request
// itself was wrong.
int runLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << levelsUsage();
            return 0;
        }
    std::string error;
    std::optional<CommandLine> parsed = parse(args, error);
    if (!parsed) {
        err << "hatchway-levels: " << error << "\n\n" << levelsUsage();
        return kUsage;
    }
    const CommandLine& c = *parsed;
    if (!c.assetDir.empty() && !std::filesystem::is_directory(c.assetDir)) {
        err << "hatchway-levels: the asset directory '" << c.assetDir << "' does not exist\n";
        return kUsage;
    }
    // Needs a name: a temporary would be destroyed at once, and the log would be back on its old
    // setting for the whole command.
    LogScope logScope(c.verbose, err);
    // generate does not use the list, so an empty or broken one does not stop it.
    if (c.command == "generate") return generate(c, out, err);

    const LevelList list = readLevelList(c.assetDir);
    if (!list.error.empty()) {
        err << "hatchway-levels: " << list.error << "\n";
        return kFailed;
    }
    for (const std::string& problem : list.problems) err << "hatchway-levels: the level list: " << problem << "\n";
    if (list.levels.empty()) {
        err << "hatchway-levels: no level of the list can be played\n";
        return kFailed;
    }
    std::vector<const LevelEntry*> chosen;
    // Declared outside the loop because `chosen` keeps its address. Only preview fills it, and
    // parse allows preview one level, so it is set at most once.
    std::optional<LevelEntry> own;
    for (const std::string& key : c.levels) {
        const LevelEntry* l = list.find(key);
        if (!l && c.command == "preview" && std::filesystem::is_regular_file(key)) {
            // A template file of its own, such as a level just generated.
            const std::filesystem::path file = std::filesystem::absolute(key);
            // drawPreview takes a leading '/' as the sign of a file outside the level list, hence
            // the absolute path.
            own = LevelEntry{.name = file.stem().string(), .templatePath = file.string()};
            l = &*own;
        }
        // solve --auto also takes a template file that is not in the list.
        if (!l && c.autoSolve && std::filesystem::is_regular_file(key)) continue;
        if (!l) {
            err << fmt::format("hatchway-levels: no level '{}' in the level list ({} levels: {} to {})\n", key,
                               list.levels.size(), list.levels.front().name, list.levels.back().name);
            return kUsage;
        }
        chosen.push_back(l);
    }
    // No level named means all of them; of the commands that allow this, only verify reads
    // `chosen`, as list, ramp and solve --auto --all walk the list themselves.
    if (c.levels.empty() || (c.autoSolve && chosen.empty()))
        for (const LevelEntry& l : list.levels) chosen.push_back(&l);
    // A broken entry of the list fails every command that plays levels, after it has done its work.
    const int listStatus = list.problems.empty() ? 0 : kFailed;

    int status = 0;
    if (c.command == "list") {
        for (const LevelEntry& l : list.levels)
            out << fmt::format("{:>3}  {}  {}  {}\n", l.number, l.name, l.templatePath, l.solutionPath);
    } else if (c.command == "verify") {
        status = verify(c, chosen, out, err);
    } else if (c.command == "solve" && c.autoSolve) {
        // solveAutoOne gets the key as typed and looks it up again, because a template file
        // outside the list has no entry of its own in `chosen`.
        status = c.all ? solveAutoAll(c, list, out) : solveAutoOne(c, list, c.levels[0], out, err);
    } else if (c.command == "solve") {
        status = solve(c, list, *chosen[0], out, err);
    } else if (c.command == "preview") {
        if (!drawPreview(*chosen[0], {.assetDir = c.assetDir, .out = c.out, .view = c.view}, error)) {
            err << "hatchway-levels: " << chosen[0]->name << ": " << error << "\n";
            status = kFailed;
        }
    } else if (c.command == "slack") {
        const Slack s =
            measureSlack(*chosen[0], {.assetDir = c.assetDir, .maxDelay = c.maxDelay, .workers = c.workers});
        out << slackLine(*chosen[0], s) << "\n";
        status = s.slack < 0 ? kFailed : 0;
    } else if (c.command == "ramp") {
        status = ramp(c, list, out);
    } else if (c.command == "trace") {
        TraceOptions options{.assetDir = c.assetDir, .every = c.every, .fromPrevious = c.fromPrevious};
        status = traceLevel(list, *chosen[0], options, out) ? 0 : kFailed;
    }
    // The command's own failure comes first. Otherwise a bad entry turns success into kFailed:
    // with one entry lacking a template, list prints the remaining levels and still exits with 1.
    return status != 0 ? status : listStatus;
}

}  // namespace levels
