// The OpenAL Soft extensions the OpenAL backend uses: contexts bound per thread and the loopback
// device that renders the mix on request. The desktop's OpenAL Soft has both; the browser's
// OpenAL has neither, and there the backend plays on its one context. Private to src/host/audio/.
#pragma once

#include <AL/alc.h>

namespace host::al {

// Binds `context` to the calling thread; false where the extension is missing.
bool setThreadContext(ALCcontext* context);
bool hasThreadContexts();
// A loopback device rendering float stereo at `frequency`, with its context; false where the
// extension or the format is missing (nothing is left open then).
bool openLoopback(int frequency, ALCdevice*& device, ALCcontext*& context);
// Renders `frames` frames of float stereo from a loopback device.
void renderSamples(ALCdevice* device, float* out, int frames);

}  // namespace host::al
