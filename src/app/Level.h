// Level: the behaviour on the root of a level template. Its hooks are extension points; the
// level's actors initialise themselves.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

class Level : public host::Behaviour {
public:
    void initialize() {}

protected:
    void awake() override {}
    void onEnable() override {}
    void onDisable() override {}

    BOOST_DESCRIBE_CLASS(Level, (), (), (), ())
};
