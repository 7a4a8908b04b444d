// WAV files: reading the PCM formats clips come in, and writing 16-bit PCM as it is rendered
// (the loopback recording of a headless run).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct WavData {
    std::vector<std::int16_t> samples;  // interleaved, converted to 16 bits
    int channels = 0;
    int frequency = 0;
};

// Reads a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float; false with
// `error` set when the bytes are not one.
bool readWav(std::string_view bytes, WavData& out, std::string& error);

// What readWav would give, without converting the samples: the same checks, the same errors.
struct WavFormat {
    int channels = 0;
    int frequency = 0;
    std::size_t frames = 0;
};
bool readWavFormat(std::string_view bytes, WavFormat& out, std::string& error);

// Streams 16-bit PCM into a file: the header is written first with empty sizes and completed by
// close(), so the file is a valid WAV once closed.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int channels, int frequency);
    bool isOpen() const { return _file != nullptr; }
    void write(const std::int16_t* samples, std::size_t count);
    // Completes the header; false when a write failed on the way.
    bool close();
    std::uint64_t framesWritten() const { return _channels ? _samples / std::uint64_t(_channels) : 0; }

private:
    std::FILE* _file = nullptr;
    int _channels = 0;
    std::uint64_t _samples = 0;
    bool _failed = false;
};

}  // namespace host
