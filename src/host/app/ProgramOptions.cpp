/*
 * Turns the program's arguments into a ProgramOptions value, or into one error line about the
 * first thing that is wrong. The parser walks the arguments once from left to right and fills a
 * local result that is handed out only after the last check, so a caller gets complete options or
 * none. Separately, the options in force are kept as state of the current EngineContext, where
 * setLaunchOptions writes them and launchOptions reads them; parsing stores nothing there.
 */
#include "host/app/ProgramOptions.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "host/context/EngineContext.h"
#include "host/core/Printable.h"
#include "host/platform/Platform.h"

namespace host {

namespace {
// A whole decimal number in [low, high], 64 bits wide; otherwise the reason for the error line.
template <class T> std::optional<T> parseNumber(const std::string& s, T low, T high, std::string& reason) {
    // Built ahead of the checks because two of the branches below use it. For --frames, "-5" gives
    // "'-5' is out of range (0 to 2147483647)".
    const std::string outOfRange =
        "'" + printable(s) + "' is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    // Of the callers here only --seed is unsigned. Without this branch from_chars would stop "-5"
    // at its first character and the message would deny that it is a number. A lone "-" or "-5x"
    // still falls through to that message.
    if constexpr (std::is_unsigned_v<T>) {
        // Unsigned parsing stops at a minus sign; a negative number is a number, only too small.
        if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0123456789", 1) == std::string::npos) {
            reason = outOfRange;
            return std::nullopt;
        }
    }
    T out{};
    // from_chars skips no white space and takes no plus sign, so " 5" and "+5" are refused, and
    // the end pointer shows up trailing text as in "12abc".
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Overflow is let past this test: from_chars still moves its pointer over all the digits, so
    // "99999999999999999999" is reported as out of range and not as something other than a number.
    if (s.empty() || p != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        reason = "'" + printable(s) + "' is not a whole number";
        return std::nullopt;
    }
    // After an overflow `out` still holds its initial 0, which can lie inside the range, so the
    // error code must be tested besides the bounds.
    if (ec == std::errc::result_out_of_range || out < low || out > high) {
        reason = outOfRange;
        return std::nullopt;
    }
    return out;
}
// "WxH", both between 1 and 16384 pixels.
bool parseSize(const std::string& s, int& width, int& height) {
    // Splits at the first 'x': "1000x600" gives "1000" and "600", while "1000x600x2" leaves
    // "600x2", which parseNumber refuses, as it does an empty half.
    const std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    std::string reason;
    std::optional<int> w = parseNumber(s.substr(0, x), 1, 16384, reason);
    std::optional<int> h = parseNumber(s.substr(x + 1), 1, 16384, reason);
    // Both halves must pass before either output is written, so a bad height leaves the old width
    // in place. The reason is dropped; the caller has one message for every malformed size.
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}
}  // namespace

namespace {
// The options the context's Engine was launched with.
struct LaunchOptions {
    ProgramOptions options;
};
// Asks for the current context on each call, so the options read or written are those of whichever
// context is current at that moment.
ProgramOptions& launchStore() { return EngineContext::current().state<LaunchOptions>().options; }
}  // namespace

const ProgramOptions& launchOptions() { return launchStore(); }
void setLaunchOptions(const ProgramOptions& options) { launchStore() = options; }

// Nothing ties this text to the parser: a new option needs a line here and a branch in
// parseProgramOptions.
std::string programUsage() {
    return "Usage: hatchway [options]\n"
           "  --headless          run without a window, on a fixed 1/60 s step\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep save data in DIR instead of the user's data directory\n"
           "  --log-file FILE     also write the log to FILE\n"
           "  --seed S            seed of the random number generator\n"
           "  --input FILE        drive the input from a scripted input file\n"
           "  --scene NAME        start in scene NAME instead of \"Main\"\n"
           "  --assets DIR        read the assets from DIR instead of the built-in asset directory\n"
           "  --level FILE        play the level template FILE on its own instead of the level list\n"
           "  --autoplay          play the levels' shipped solutions\n"
           "  --edit FILE         open the level template FILE in the level editor\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE\n"
           "  --size WxH          window and headless screen size in pixels (e.g. 1000x600)\n"
           "  --audio-out FILE    with --headless: write the sound of the run to FILE as WAV\n"
           "  --platform P        desktop (default), or a simulated Android device android:API[:LOCALE]\n"
           "  --quality Q         renderer quality tier: auto (default, chosen from the driver), low or high\n"
           "  --help              show this text\n";
}

// Stops at the first bad argument. A repeated option overwrites the earlier value, so the last one
// wins. --help only sets a flag and the rest is still checked: "--help --bogus" is an error.
ParseResult parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag's value is the next argument, unless that is missing, empty or another flag
        // (a value that begins with "--" is taken for a forgotten value; "./--name" still works).
        auto value = [&](std::string& out) -> bool {
            // The index moves only on success, which makes the loop skip the value it has just
            // used. A single dash is let through, so "--frames -5" reaches the number check and
            // gets its range message.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        std::string why;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--frames") {
            if (!value(v)) return {std::nullopt, "--frames needs a whole number of frames"};
            // The upper bound is the largest int, so the cast below loses nothing. Negative
            // numbers are refused, which keeps -1, the default for running until quit, out of
            // reach of the command line; 0 is accepted.
            auto n = parseNumber<std::int64_t>(v, 0, std::numeric_limits<int>::max(), why);
            if (!n) return {std::nullopt, "--frames needs a whole number of frames: " + why};
            o.frames = int(*n);
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a whole number"};
            auto n = parseNumber<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max(), why);
            if (!n) return {std::nullopt, "--seed needs a whole number: " + why};
            o.seed = *n;
            // Tells a given seed from the default, since 0 is both the default and a valid seed.
            o.seedSet = true;
        } else if (a == "--data-dir") {
            // Here and in the similar branches the value goes straight into its field as text;
            // whether the path or name exists is not looked at during parsing.
            if (!value(o.dataDir)) return {std::nullopt, "--data-dir needs a directory"};
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return {std::nullopt, "--log-file needs a file name"};
        } else if (a == "--input") {
            if (!value(o.inputFile)) return {std::nullopt, "--input needs a file name"};
        } else if (a == "--scene") {
            if (!value(o.scene)) return {std::nullopt, "--scene needs a scene name"};
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return {std::nullopt, "--assets needs a directory"};
        } else if (a == "--level") {
            if (!value(o.levelFile)) return {std::nullopt, "--level needs a level template file"};
        } else if (a == "--edit") {
            if (!value(o.editFile)) return {std::nullopt, "--edit needs a level template file"};
        } else if (a == "--platform") {
            std::string error;
            if (!value(o.platform)) return {std::nullopt, "--platform needs desktop or android:API[:LOCALE]"};
            // Creates the platform only to learn whether the description is valid; the result is
            // dropped and the options keep the text.
            if (!Platform::create(o.platform, error)) return {std::nullopt, "--platform: " + printable(error)};
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return {std::nullopt, "--screenshot needs a file name"};
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) return {std::nullopt, "--size needs WxH in pixels"};
        } else if (a == "--quality") {
            // A missing value and an unknown tier both end as an empty optional, so they share the
            // message below.
            std::optional<RenderQuality> q = value(v) ? parseRenderQuality(v) : std::nullopt;
            if (!q) return {std::nullopt, "--quality needs auto, low or high"};
            o.quality = *q;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return {std::nullopt, "--audio-out needs a file name"};
        } else {
            return {std::nullopt, "unknown option '" + printable(a) + "'"};
        }
    }
    // The recording is rendered one block per fixed step, which only a headless run has.
    if (!o.audioOut.empty() && !o.headless) return {std::nullopt, "--audio-out needs --headless"};
    return {o, {}};
}

}  // namespace host
