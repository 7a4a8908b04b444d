// A base for panels that show and hide themselves through their scene object's active flag.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/scene/GameObject.h"

class GamePanelBase : public host::Behaviour {
public:
    void show() { gameObject().setActive(true); }
    void hide() { gameObject().setActive(false); }

    BOOST_DESCRIBE_CLASS(GamePanelBase, (), (show, hide), (), ())
};
