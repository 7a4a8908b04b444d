/*
 * Blocks in the desktop's paced frame loop.
 */
#include "host/app/Engine.h"

namespace host {

int Engine::run() {
    // After failed set-up, finish() only returns the stored status.
    if (!start()) return finish();
    while (step()) pace();
    return finish();
}

}  // namespace host
