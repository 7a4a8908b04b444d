#include "host/app/ProgramOptions.h"

#include <charconv>

#include "host/context/EngineContext.h"
#include "host/platform/Platform.h"

namespace host {

namespace {
bool parseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// "WxH", both between 1 and 16384 pixels.
bool parseSize(const std::string& s, int& width, int& height) {
    const std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}
}  // namespace

namespace {
// The options the context's Engine was launched with.
struct LaunchOptions {
    ProgramOptions options;
};
ProgramOptions& launchStore() { return EngineContext::current().state<LaunchOptions>().options; }
}  // namespace

const ProgramOptions& launchOptions() { return launchStore(); }
void setLaunchOptions(const ProgramOptions& options) { launchStore() = options; }

std::string programUsage() {
    return "Usage: hatchway [options]\n"
           "  --headless          run without a window, on a fixed 1/60 s step\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep save data in DIR instead of the user's data directory\n"
           "  --log-file FILE     also write the log to FILE\n"
           "  --seed S            seed of the random number generator\n"
           "  --input FILE        drive the input from a scripted input file\n"
           "  --scene NAME        start in scene NAME instead of \"Main\"\n"
           "  --autoplay          play the levels' shipped solutions\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE\n"
           "  --size WxH          window and headless screen size in pixels (e.g. 1000x600)\n"
           "  --audio-out FILE    with --headless: write the sound of the run to FILE as WAV\n"
           "  --platform P        desktop (default), or a simulated Android device android:API[:LOCALE]\n"
           "  --help              show this text\n";
}

ParseResult parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !parseInt(v, n) || n < 0) return {std::nullopt, "--frames needs a whole number of frames"};
            o.frames = int(n);
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v) || !parseInt(v, n)) return {std::nullopt, "--seed needs a whole number"};
            o.seed = std::uint64_t(n);
            o.seedSet = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return {std::nullopt, "--data-dir needs a directory"};
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return {std::nullopt, "--log-file needs a file name"};
        } else if (a == "--input") {
            if (!value(o.inputFile)) return {std::nullopt, "--input needs a file name"};
        } else if (a == "--scene") {
            if (!value(o.scene)) return {std::nullopt, "--scene needs a scene name"};
        } else if (a == "--platform") {
            std::string error;
            if (!value(o.platform)) return {std::nullopt, "--platform needs desktop or android:API[:LOCALE]"};
            if (!Platform::create(o.platform, error)) return {std::nullopt, "--platform: " + error};
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return {std::nullopt, "--screenshot needs a file name"};
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) return {std::nullopt, "--size needs WxH in pixels"};
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return {std::nullopt, "--audio-out needs a file name"};
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    // The recording is rendered one block per fixed step, which only a headless run has.
    if (!o.audioOut.empty() && !o.headless) return {std::nullopt, "--audio-out needs --headless"};
    return {o, {}};
}

}  // namespace host
