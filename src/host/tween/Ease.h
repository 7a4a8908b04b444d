// Easing curves for value tweens and blends: the standard Penner curves, evaluated on a progress
// t in [0, 1]. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back curves
// overshoot (overshoot 1.70158) and the others stay in [0, 1]. The enumerator names are the names
// content files use for an easing field.
#pragma once

#include <boost/describe/enum.hpp>

namespace host {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
                    InQuart, OutQuart, InOutQuart, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InBack,
                    OutBack, InOutBack)

// The curve new tweens start with unless the runner is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased value of progress `t`; t is clamped to [0, 1].
float evaluateEase(Ease ease, float t);

}  // namespace host
