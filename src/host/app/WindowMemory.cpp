/*
 * Writes the window rectangle to the preference store as four integers and reads it back, giving
 * nothing when no size is stored.
 */
#include "host/app/WindowMemory.h"

#include "host/files/Preferences.h"

namespace host {

namespace {
constexpr const char* kX = "Window_X";
constexpr const char* kY = "Window_Y";
constexpr const char* kWidth = "Window_Width";
constexpr const char* kHeight = "Window_Height";
}  // namespace

std::optional<WindowRect> WindowMemory::load() {
    // Only the size keys decide whether a rectangle is there; the position is read without asking
    // for its keys.
    if (!Preferences::hasKey(kWidth) || !Preferences::hasKey(kHeight)) return std::nullopt;
    return WindowRect{Preferences::getInt(kX), Preferences::getInt(kY), Preferences::getInt(kWidth),
                      Preferences::getInt(kHeight)};
}

bool WindowMemory::save(const WindowRect& r) {
    Preferences::setInt(kX, r.x);
    Preferences::setInt(kY, r.y);
    Preferences::setInt(kWidth, r.width);
    Preferences::setInt(kHeight, r.height);
    return Preferences::save();
}

}  // namespace host
