#include <emscripten.h>

#include "host/files/FileSync.h"

namespace host {

// Writes the in-memory file system back to IndexedDB. The page mounts the data directory and
// keeps the flag that tells whether a write-back is already running, so saves in quick succession
// start one more write-back after it, never two at once.
void afterDurableWrite(const std::string&) {
    // The formatter reads JavaScript's === as two C++ tokens and would split it.
    // clang-format off
    EM_ASM({ if (typeof Module.hatchwaySyncSaves === "function") Module.hatchwaySyncSaves(); });
    // clang-format on
}

}  // namespace host
