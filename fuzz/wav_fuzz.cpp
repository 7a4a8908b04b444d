// The WAV reader on arbitrary bytes: clips come from files under assets/ that anyone may replace,
// so a broken or hostile file must give an error, never a crash or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::WavData wav;
    std::string error;
    if (host::readWav(std::string_view(reinterpret_cast<const char*>(data), size), wav, error)) {
        // Whole frames only.
        if (wav.channels <= 0 || wav.samples.size() % std::size_t(wav.channels) != 0) __builtin_trap();
    }
    return 0;
}
