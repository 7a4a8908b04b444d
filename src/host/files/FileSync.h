// What the platform does once a file has been written durably: nothing on the desktop (the write
// is already on disk); in the browser the data directory lives in IndexedDB, which is written back
// after every save so that closing the tab loses nothing.
#pragma once

#include <string>

namespace host {

void afterDurableWrite(const std::string& path);

}  // namespace host
