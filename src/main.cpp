#include "host/core/Log.h"
int main() { host::Log::info("hatchway"); return 0; }
