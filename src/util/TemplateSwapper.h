// TemplateSwapper: names the swap data an authoring tool uses on this object's part of the scene;
// it does nothing at run time.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "util/TemplateSwapDataSO.h"

namespace Vantor {

class TemplateSwapper : public host::Behaviour {
public:
    host::Ref<TemplateSwapDataSO> swapData;

    BOOST_DESCRIBE_CLASS(TemplateSwapper, (), (swapData), (), ())
};

}  // namespace Vantor
