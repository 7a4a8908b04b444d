// The command line of the `hatchway` program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/render/RenderQuality.h"

namespace host {

struct ProgramOptions {
    bool headless = false;
    int frames = -1;      // stop after this many frames; -1 runs until quit
    std::string dataDir;  // overrides the persistent data directory
    std::string logFile;
    std::uint64_t seed = 0;
    bool seedSet = false;
    std::string inputFile;       // scripted input
    std::string scene = "Main";  // start scene
    std::string assetDir;        // reads the assets from here instead of the built-in directory
    std::string levelFile;       // plays this level (its template or LevelSO file) on its own
    bool autoplay = false;
    std::string editFile;                         // opens this level template in the level editor
    std::string screenshot;                       // PNG of the last frame
    std::string audioOut;                         // WAV of the mix, rendered at a fixed rate (headless only)
    int width = 0, height = 0;                    // --size WxH in pixels; 0 x 0: the default size
    std::string platform = "desktop";             // "desktop" or a simulated "android:API[:LOCALE]"
    RenderQuality quality = RenderQuality::Auto;  // --quality: the renderer's tier, or its own choice
    bool help = false;
};

struct ParseResult {
    std::optional<ProgramOptions> options;  // none when the command line is wrong
    std::string error;                      // what was wrong
};

ParseResult parseProgramOptions(const std::vector<std::string>& args);
// The options the current engine context's Engine was started with (defaults in tests), for the
// few components that change behaviour with them (the autoplayer).
const ProgramOptions& launchOptions();
void setLaunchOptions(const ProgramOptions& options);
std::string programUsage();

}  // namespace host
