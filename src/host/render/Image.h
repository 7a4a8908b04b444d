// RGBA8 images in memory and their PNG encoding and decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first

    bool empty() const { return width <= 0 || height <= 0; }

    // Any format stb_image reads, converted to RGBA; false and an empty image when it cannot.
    static bool load(const std::string& path, Image& out);
    static bool decode(const uint8_t* bytes, std::size_t size, Image& out);
    bool savePng(const std::string& path) const;
    std::vector<uint8_t> encodePng() const;
};

}  // namespace host
