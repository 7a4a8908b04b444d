// In the browser the page's animation frames drive the engine: run() hands one step per frame to
// the browser and returns to it at once. The main function's frame stays in place while the
// browser loops, so the Engine that main owns outlives every step.
#include <emscripten.h>

#include "host/app/Engine.h"

namespace host {

namespace {
void stepOnce(void* arg) {
    auto* engine = static_cast<Engine*>(arg);
    // A GPU that is behind gets this animation frame to catch up; the next step's clock then
    // covers the time that passed.
    if (!engine->frameDue()) return;
    if (engine->step()) return;
    emscripten_cancel_main_loop();
    int status = engine->finish();
    // The formatter reads JavaScript's === as two C++ tokens and would split it.
    // clang-format off
    EM_ASM({ if (typeof Module.hatchwayEnded === "function") Module.hatchwayEnded($0); }, status);
    // clang-format on
}
}  // namespace

int Engine::run() {
    if (!start()) return finish();
    // 0: the browser's own frame rate (requestAnimationFrame); true: do not return into main.
    emscripten_set_main_loop_arg(stepOnce, this, 0, true);
    return 0;
}

}  // namespace host
