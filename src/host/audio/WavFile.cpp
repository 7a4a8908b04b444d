/*
 * Parses WAV bytes into 16-bit samples and streams 16-bit samples out to a WAV file. On the
 * reading side layoutOf walks the chunks and settles the format and sample range; readWav then
 * converts that range through sampleAt, while readWavFormat only reports it. WavWriter works in
 * the order open, write, close: open lays down a 44-byte header with zero sizes, and close seeks
 * back to fill them in.
 */
#include "host/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace host {

namespace {

std::uint32_t le32(const char* p) {
    // The cast through unsigned char keeps a byte of 0x80 or more from sign-extending into the
    // higher bits.
    auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(p[i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
std::uint16_t le16(const char* p) {
    return std::uint16_t(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

std::int16_t sampleAt(const char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN would pass through clamp, and lround has no defined result for it; infinities become
        // silence too.
        if (!std::isfinite(f)) f = 0;
        return std::int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            return std::int16_t((int(static_cast<unsigned char>(p[0])) - 128) << 8);
        case 16:
            return std::int16_t(le16(p));
        case 24:
            // Drops the lowest byte, keeping the top 16 of the 24 bits.
            return std::int16_t(le16(p + 1));
        default:
            return std::int16_t(le16(p + 2));  // 32: the top 16 bits
    }
}

void put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

namespace {
// The format and where the samples lie: [body, body + count * width) holds `count` samples.
struct WavLayout {
    int channels = 0, frequency = 0, bits = 0;
    bool isFloat = false;
    std::size_t body = 0, count = 0;
};

bool layoutOf(std::string_view bytes, WavLayout& out, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file";
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        std::size_t size = le32(bytes.data() + at + 4);
        std::size_t body = at + 8;
        // A chunk may claim more than the file holds (a truncated recording): read what is there.
        std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16) break;
            const char* p = bytes.data() + body;
            format = le16(p);
            channels = le16(p + 2);
            // A rate above the int range turns negative here and is rejected at the data chunk.
            rate = int(le32(p + 4));
            bits = le16(p + 14);
            if (format == 0xFFFE && available >= 26) format = le16(p + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (id == "data") {
            // Samples cannot be sized without a format, so a data chunk ahead of the format ends
            // the search.
            if (!haveFormat) break;
            const bool isFloat = format == 3 && bits == 32;
            if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
                error = "WAV sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                        " bits is not supported";
                return false;
            }
            if (channels < 1 || rate <= 0) break;
            const std::size_t width = std::size_t(bits / 8);
            // Rounded down to whole frames: 10 bytes of 16-bit stereo give 10 / 2 / 2 * 2 = 4
            // samples, and the last 2 bytes are ignored.
            out = {channels, rate, bits,
                   isFloat,  body, available / width / std::size_t(channels) * std::size_t(channels)};
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
        if (at < body) break;           // overflow
    }
    error = "WAV file without a usable format and data chunk";
    return false;
}
}  // namespace

bool readWav(std::string_view bytes, WavData& out, std::string& error) {
    WavLayout layout;
    if (!layoutOf(bytes, layout, error)) return false;
    const std::size_t width = std::size_t(layout.bits / 8);
    out.samples.resize(layout.count);
    for (std::size_t i = 0; i < layout.count; ++i)
        out.samples[i] = sampleAt(bytes.data() + layout.body + i * width, layout.bits, layout.isFloat);
    out.channels = layout.channels;
    out.frequency = layout.frequency;
    return true;
}

bool readWavFormat(std::string_view bytes, WavFormat& out, std::string& error) {
    WavLayout layout;
    if (!layoutOf(bytes, layout, error)) return false;
    // layoutOf only succeeds with at least one channel and a whole number of frames, so the
    // division is exact.
    out = {layout.channels, layout.frequency, layout.count / std::size_t(layout.channels)};
    return true;
}

bool WavWriter::open(const std::string& path, int channels, int frequency) {
    close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) return false;
    _channels = channels;
    _samples = 0;
    _failed = false;
    std::fwrite("RIFF", 1, 4, _file);
    // Placeholder at offset 4; close() overwrites it, and the one at offset 40.
    put32(_file, 0);
    std::fwrite("WAVEfmt ", 1, 8, _file);
    put32(_file, 16);
    put16(_file, 1);
    put16(_file, std::uint16_t(channels));
    put32(_file, std::uint32_t(frequency));
    put32(_file, std::uint32_t(frequency * channels * 2));
    put16(_file, std::uint16_t(channels * 2));
    put16(_file, 16);
    std::fwrite("data", 1, 4, _file);
    put32(_file, 0);
    return true;
}

// count is over all channels: 480 stereo frames are 960 samples.
void WavWriter::write(const std::int16_t* samples, std::size_t count) {
    if (!_file || count == 0) return;
    // Little-endian on disk; the hosts we build for are little-endian, so the samples go as they are.
    if (std::fwrite(samples, sizeof(std::int16_t), count, _file) != count) _failed = true;
    _samples += count;
}

bool WavWriter::close() {
    if (!_file) return true;
    // RIFF sizes are 32-bit: a longer recording keeps the largest size that fits.
    const std::uint64_t dataBytes =
        std::min<std::uint64_t>(_samples * 2, std::numeric_limits<std::uint32_t>::max() - 36);
    std::fseek(_file, 4, SEEK_SET);
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8): 1000
    // samples give 2000 data bytes and 2036 here.
    put32(_file, std::uint32_t(36 + dataBytes));
    std::fseek(_file, 40, SEEK_SET);
    put32(_file, std::uint32_t(dataBytes));
    // Read before fclose, which ends the stream; it also catches failed header writes, whose
    // results put32 and put16 ignore.
    const bool ok = !_failed && std::ferror(_file) == 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    return ok && closed;
}

}  // namespace host
