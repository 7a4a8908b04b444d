/*
 * Collects independent static helpers for hex colours, clock time, pictures from cameras and
 * images, and pointer text. Those that read a render target make it the active one, copy its
 * pixels and then put the former one back. Camera failures are logged and returned as false or an
 * empty optional, while malformed colour text becomes black.
 */
#include "util/Utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderTexture.h"
#include "host/ui/Sprite.h"

namespace Vantor {

namespace {
// The pattern "^#[A-Fa-f0-9]{6}", anchored at the start only: more characters may follow.
bool startsWithHexColor(const std::string& s) {
    // The length test comes first, so the range below stays inside the string. "#FF8800CC" passes,
    // and its last two digits are ignored.
    if (s.size() < 7 || s[0] != '#') return false;
    return std::all_of(s.begin() + 1, s.begin() + 7,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

constexpr int kSquareSize = 512;

int channelByte(float channel) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(channel)) return 0;
    return int(std::clamp(channel, 0.0f, 1.0f) * 255.0f);  // truncated towards zero
}
}  // namespace

host::Color Utils::hexToColor(const std::string& hex) {
    if (!startsWithHexColor(hex)) return host::Color::black();
    // The pattern check above guarantees hex digits, so stoi cannot throw here. "#FF8000" reads as
    // 255, 128 and 0, giving about 1, 0.502 and 0.
    auto byte = [&](std::size_t at) { return float(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {byte(1), byte(3), byte(5), 1.0f};
}

std::string Utils::colorToHex(host::Color color) {
    std::string hex =
        fmt::format("#{:02X}{:02X}{:02X}", channelByte(color.r), channelByte(color.g), channelByte(color.b));
    return startsWithHexColor(hex) ? hex : "#000000";
}

std::int64_t Utils::timestamp() { return host::EngineContext::current().wallClock().unixSeconds(); }

std::tm Utils::UnixTimeStampToDateTime(double unixTimeStamp) {
    // Floor takes times before 1970 to the earlier second: -0.5 becomes -1, where a plain cast
    // would give 0. The result is in the machine's local time zone.
    std::time_t t = std::time_t(std::floor(unixTimeStamp));
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

int Utils::getSecondsFrom(std::int64_t from) { return int(timestamp() - from); }

// Whole minutes only: 119 seconds count as 1. A start in the future gives zero or a negative
// number.
int Utils::getMinutesFrom(std::int64_t from) { return int((timestamp() - from) / 60); }

std::string Utils::OurTempSquareImageLocation() { return host::Files::persistentDataPath() + "/p.png"; }

bool Utils::makeSquarePngFromOurVirtualThingy(host::Camera& camera) {
    // The camera's aspect and target are borrowed for the render and given back on every path;
    // the render target lives only as long as this call.
    std::optional<float> aspect = camera.aspectOverride();
    host::RenderTexture* previousTarget = camera.targetTexture();
    auto target = std::make_unique<host::RenderTexture>(kSquareSize, kSquareSize, 24);
    // Matches the square target, so the picture is not stretched.
    camera.setAspect(1.0f);
    camera.setTargetTexture(target.get());
    bool rendered = camera.render();
    host::Texture2D picture(kSquareSize, kSquareSize, host::TextureFormat::RGB24, false);
    host::RenderTexture* previousActive = host::RenderTexture::active();
    host::RenderTexture::setActive(target.get());
    // A failed render skips the read, but the steps that restore the state below still run.
    bool read = rendered && picture.readPixels({0, 0, float(kSquareSize), float(kSquareSize)}, 0, 0);
    // If the target itself was already active after the render, null is set instead, because the
    // target is destroyed on return and would leave a dangling pointer.
    host::RenderTexture::setActive(previousActive == target.get() ? nullptr : previousActive);
    camera.setTargetTexture(previousTarget);
    // An empty optional means that the camera had no override, so it is reset instead of being
    // pinned to a fixed value.
    if (aspect)
        camera.setAspect(*aspect);
    else
        camera.resetAspect();
    if (!read) {
        host::Log::warning("[Utils::makeSquarePngFromOurVirtualThingy] The camera could not be rendered.");
        return false;
    }
    picture.apply();
    std::vector<std::uint8_t> png = picture.encodeToPNG();
    std::string path = OurTempSquareImageLocation();
    host::Files::createDirectories(host::Files::persistentDataPath());
    // An empty encoding counts as a failure before the write, so it never replaces an earlier
    // picture.
    if (png.empty() ||
        !host::Files::writeAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        host::Log::warning("[Utils::makeSquarePngFromOurVirtualThingy] Cannot write " + path);
        return false;
    }
    return true;
}

std::optional<host::Texture2D> Utils::getScreenshot(host::Camera& camera) {
    host::RenderTexture* target = camera.targetTexture();
    // Nothing is rendered here: the shot holds what the target already contains, at the target's
    // own size.
    if (!target || target->pixels().empty()) {
        host::Log::warning("[Utils::getScreenshot] The camera has no rendered target texture.");
        return std::nullopt;
    }
    host::RenderTexture* previous = host::RenderTexture::active();
    host::RenderTexture::setActive(target);
    host::Texture2D shot(target->width(), target->height(), host::TextureFormat::ARGB32, false);
    shot.readPixels({0, 0, float(target->width()), float(target->height())}, 0, 0);
    shot.apply();
    host::RenderTexture::setActive(previous);
    return shot;
}

host::Texture2D Utils::textureFromRegion(const host::Image& texture, const host::UIRect& rect) {
    // Both sides are compared: a rect as wide as the image but shorter is still a part of it.
    if (rect.width == float(texture.width) && rect.height == float(texture.height))
        return host::Texture2D::fromImage(texture);
    host::Texture2D source = host::Texture2D::fromImage(texture);
    // Fractions are dropped, so a rect 10.7 wide copies 10 columns.
    int x = int(rect.x), y = int(rect.y), w = int(rect.width), h = int(rect.height);
    host::Texture2D part(w, h);
    part.setPixels(0, 0, w, h, source.getPixels(x, y, w, h));
    part.apply();
    return part;
}

// Only the sprite's own rect is copied when its image is larger, as with an atlas.
host::Texture2D Utils::textureFromSprite(const host::Sprite& sprite) {
    return textureFromRegion(sprite.image(), sprite.textureRect());
}

// The text identifies an object only during its lifetime, as the address may be reused afterwards.
std::string Utils::MemoryAddress::Get(const void* object) {
    return fmt::format("0x{:X}", reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace Vantor
