/*
 * Both limits are inclusive: par 400 gives three stars at 500 frames.
 */
#include "ui/LevelStars.h"

int LevelStars::starsFor(float frames, int par) {
    if (par <= 0) return 3;
    if (frames <= 1.25f * float(par)) return 3;
    if (frames <= 2.0f * float(par)) return 2;
    return 1;
}
