// Utils: colour hex strings, Unix timestamps and elapsed time (on the engine context's wall
// clock), camera captures, textures of sprites and an object-identity string.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "host/graphics/Texture2D.h"
#include "host/math/Math.h"
#include "host/ui/UITypes.h"

namespace host {
class Camera;
class Sprite;
}  // namespace host

namespace Vantor {

class Utils {
public:
    // "#RRGGBB" at the start of `hex` (more may follow) as an opaque colour; otherwise opaque black.
    static host::Color hexToColor(const std::string& hex);
    // "#RRGGBB" of r, g, b (each clamped to 0..1, times 255, truncated); alpha is ignored.
    static std::string colorToHex(host::Color color);

    // Seconds since the Unix epoch (UTC), now.
    static std::int64_t timestamp();
    // The epoch plus `unixTimeStamp` seconds, in the device's local time.
    static std::tm UnixTimeStampToDateTime(double unixTimeStamp);
    // Whole minutes / seconds elapsed from the Unix time `timestamp` to now, truncated.
    static int getMinutesFrom(std::int64_t timestamp);
    static int getSecondsFrom(std::int64_t timestamp);

    // Renders `camera` once at 512 x 512 (aspect 1) and writes the picture as an RGB PNG to
    // OurTempSquareImageLocation(), replacing any file there. The camera keeps its aspect and
    // target texture as they were. False (after a warning) when nothing could be rendered or written.
    static bool makeSquarePngFromOurVirtualThingy(host::Camera& camera);
    // The persistent data directory + "/p.png".
    static std::string OurTempSquareImageLocation();
    // The pixels of the camera's target texture as a new ARGB32 texture; none (after a warning)
    // when the camera has no target texture or it was never rendered into.
    static std::optional<host::Texture2D> getScreenshot(host::Camera& camera);
    // The sprite's image when its rect covers the whole image; otherwise a new texture of the
    // rect's pixel block.
    static host::Texture2D textureFromSprite(const host::Sprite& sprite);
    // The same for an image and a rect of it (pixels, origin bottom-left, truncated to whole pixels).
    static host::Texture2D textureFromRegion(const host::Image& texture, const host::UIRect& rect);

    struct MemoryAddress {
        // "0x" and the uppercase hexadecimal address of `object`, for diagnostics.
        static std::string Get(const void* object);
    };
};

}  // namespace Vantor
