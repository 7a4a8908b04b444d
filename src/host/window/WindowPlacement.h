// Where the program's window opens: a portrait size that fits the display's usable area (the
// screen less task bars and docks), or the size and position the player last gave it when that
// still lies on the display. Pure arithmetic in screen units, so it is tested without a display.
#pragma once

namespace host {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    // Room left for the title bar and frame, which the usable area does not subtract.
    static constexpr int kDecoration = 48;
    // A saved window must keep at least this much of itself on the display to be reused.
    static constexpr int kMinVisible = 64;
    static constexpr int kMinSize = 160;

    // `wanted` (width x height) scaled down, aspect kept, until it fits `usable`; centred in it.
    static WindowRect fit(int wantedWidth, int wantedHeight, const WindowRect& usable);
    // The saved rect when it is big enough and enough of it lies in `usable`; else fit().
    static WindowRect restore(const WindowRect& saved, int wantedWidth, int wantedHeight, const WindowRect& usable);
};

}  // namespace host
