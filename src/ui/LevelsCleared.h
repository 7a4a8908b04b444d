// The short "all levels cleared" screen: after the last level of the list, Next shows it for a
// few seconds (or until a tap or a confirm key) before the list starts over; the level number
// keeps counting.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

class LevelsCleared : public host::Behaviour {
public:
    void show();
    // Hides the screen and loads the next level; nothing when it is not shown.
    void proceed();
    bool isShown() const { return _shown; }

private:
    float _duration = 2.5f;  // seconds of real time
    bool _shown = false;

    BOOST_DESCRIBE_CLASS(LevelsCleared, (), (proceed), (), (_duration))
};
