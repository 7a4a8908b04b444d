#include "host/audio/OpenALExtensions.h"

namespace host::al {

bool hasThreadContexts() { return false; }
bool setThreadContext(ALCcontext*) { return false; }

bool openLoopback(int, ALCdevice*& device, ALCcontext*& context) {
    device = nullptr;
    context = nullptr;
    return false;
}

void renderSamples(ALCdevice*, float*, int) {}

}  // namespace host::al
