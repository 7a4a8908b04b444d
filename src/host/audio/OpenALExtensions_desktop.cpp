/*
 * Wraps the OpenAL extension calls for thread-local contexts and loopback rendering. openLoopback
 * makes the device and context that renderSamples then pulls audio from. The macro must come
 * before the headers, so that they declare the extension functions.
 */
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "host/audio/OpenALExtensions.h"

namespace host::al {

bool hasThreadContexts() { return alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE; }

bool setThreadContext(ALCcontext* context) { return alcSetThreadContext(context) == ALC_TRUE; }

bool openLoopback(int frequency, ALCdevice*& device, ALCcontext*& context) {
    // Cleared first, so a caller sees null in both on every failure path.
    device = nullptr;
    context = nullptr;
    if (frequency <= 0 || alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
    ALCdevice* loopback = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!loopback) return false;
    // From here on each failure must close the device opened above.
    if (alcIsRenderFormatSupportedSOFT(loopback, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(loopback);
        return false;
    }
    // Plain stereo panning: no HRTF, and no limiter (the mixer leaves headroom), so a render is
    // the same on every machine.
    // clang-format off
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency,
                                 ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 0};
    // clang-format on
    ALCcontext* made = alcCreateContext(loopback, attributes);
    if (!made) {
        alcCloseDevice(loopback);
        return false;
    }
    device = loopback;
    context = made;
    return true;
}

// For a device from openLoopback a frame is two floats: 512 frames fill 1024 values of out.
void renderSamples(ALCdevice* device, float* out, int frames) { alcRenderSamplesSOFT(device, out, frames); }

}  // namespace host::al
