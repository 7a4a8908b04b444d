// TemplateSwapDataSO: pairs object templates by index, to replace the scene objects made from the
// first list with the templates of the second (an authoring tool walks the scene and swaps).
#pragma once

#include <boost/describe.hpp>

#include <string_view>
#include <vector>

#include "host/content/ObjectTemplate.h"
#include "persistence/BaseScriptableObject.h"

namespace Vantor {

class TemplateSwapDataSO : public BaseScriptableObject {
public:
    static constexpr const char* kDefaultAssetName = "Swap_X_Y";

    // The replacement for an object named `origName` ("Tree (3)" counts as "Tree"): `_swapTo` at the
    // index of the first `_thingsToSwap` entry of that name; none without one or past `_swapTo`'s end.
    host::ObjectTemplate* getSwapTemplate(std::string_view origName) const;
    host::ObjectTemplate* getSwapTemplate(const host::Object& orig) const { return getSwapTemplate(orig.name()); }

    std::vector<host::Ref<host::ObjectTemplate>> _thingsToSwap;
    std::vector<host::Ref<host::ObjectTemplate>> _swapTo;

    BOOST_DESCRIBE_CLASS(TemplateSwapDataSO, (), (_thingsToSwap, _swapTo), (), ())
};

}  // namespace Vantor
