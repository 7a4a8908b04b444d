// The `hatchway` program: parses the command line and hands over to the engine.
#include <cstdio>
#include <string>
#include <vector>

#include "host/app/Engine.h"
#include "host/app/ProgramOptions.h"
#ifdef HATCHWAY_EDITOR
#include "EditorApp.h"
#endif

// Exit codes: 2 when the options do not parse or an edit file is given to a build without the
// editor, 0 after printing help, otherwise whatever the editor or engine returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseProgramOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "hatchway: %s\n\n%s", parsed.error.c_str(), host::programUsage().c_str());
        return 2;
    }
    // Tested before the edit file, so help wins when both are given.
    if (parsed.options->help) {
        std::fputs(host::programUsage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options->editFile.empty()) {
#ifdef HATCHWAY_EDITOR
        return editor::EditorApp(*parsed.options).run();
#else
        std::fputs("hatchway: this build has no level editor\n", stderr);
        return 2;
#endif
    }
    host::Engine engine(*parsed.options);
    return engine.run();
}
