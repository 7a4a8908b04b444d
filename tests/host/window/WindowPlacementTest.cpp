/*
 * Checks the arithmetic that sizes and places a window within a display's usable area. fit()
 * shrinks the wanted size, keeping its aspect, until it and the decoration fit the height, then
 * centres it. restore() returns a saved rect if it is still usable and otherwise the same result
 * as fit().
 */
#include <gtest/gtest.h>

#include "host/window/WindowPlacement.h"

namespace {

using host::WindowPlacement;
using host::WindowRect;

// On the laptop 728 - 48 leaves 680, and 680 * 540 / 960 = 382.5 is cut to 382, hence the
// tolerance on the aspect. With an empty area the size stays whole and y is held at 0 instead of
// -480.
TEST(WindowPlacement, ThePortraitWindowShrinksToTheUsableAreaAndKeepsItsAspect) {
    struct Case {
        const char* name;
        WindowRect usable;
        WindowRect expected;
    } cases[] = {
        // 1366 x 768 less a 40 px task bar: 728 high, 48 of them for the title bar.
        {"laptop", {0, 0, 1366, 728}, {492, 24, 382, 680}},
        {"full hd", {0, 0, 1920, 1040}, {690, 40, 540, 960}},
        {"second display", {1920, 0, 1080, 1880}, {2190, 460, 540, 960}},
        {"no display known", {0, 0, 0, 0}, {-270, 0, 540, 960}},
    };
    for (const Case& k : cases) {
        const WindowRect r = WindowPlacement::fit(540, 960, k.usable);
        EXPECT_EQ(r, k.expected) << k.name << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        if (k.usable.height > 0) {
            EXPECT_LE(r.height + WindowPlacement::kDecoration, k.usable.height) << k.name;
            EXPECT_NEAR(double(r.width) / r.height, 540.0 / 960.0, 0.01) << k.name;
        }
    }
}

// Overlap is enough: a window from x = 1800 still shows 120 px of a 1920 px display, while one
// from 2500 shows none.
TEST(WindowPlacement, ASavedWindowIsReusedOnlyWhileItLiesOnTheDisplay) {
    const WindowRect usable{0, 0, 1920, 1040};
    const WindowRect fitted = WindowPlacement::fit(540, 960, usable);
    struct Case {
        const char* name;
        WindowRect saved;
        bool reused;
    } cases[] = {
        {"on screen", {100, 50, 800, 600}, true},
        {"partly off the right edge", {1800, 50, 800, 600}, true},
        {"on a display that is gone", {2500, 50, 800, 600}, false},
        {"too small", {100, 50, 40, 600}, false},
        {"negative size", {100, 50, -800, 600}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(WindowPlacement::restore(k.saved, 540, 960, usable), k.reused ? k.saved : fitted) << k.name;
}

}  // namespace
