// HandableCube: the grabbable cube of the levels; all its behaviour is BaseHandlableObject's.
#pragma once

#include <boost/describe.hpp>

#include "game/BaseHandlableObject.h"

class HandableCube final : public BaseHandlableObject {
    BOOST_DESCRIBE_CLASS(HandableCube, (BaseHandlableObject), (), (), ())
};
