/*
 * Registers the asset type and finds a replacement by a linear search on the name.
 */
#include "util/TemplateSwapDataSO.h"

#include "host/core/Registration.h"

HOST_REGISTER_ASSET(Vantor::TemplateSwapDataSO, "TemplateSwapDataSO", "Vantor::TemplateSwapDataSO");

namespace Vantor {

host::ObjectTemplate* TemplateSwapDataSO::getSwapTemplate(std::string_view origName) const {
    // Without a space, find returns npos and substr keeps the whole name.
    std::string_view base = origName.substr(0, origName.find(' '));
    for (std::size_t i = 0; i < _thingsToSwap.size(); ++i) {
        const host::ObjectTemplate* candidate = _thingsToSwap[i].get();
        if (!candidate || candidate->name() != base) continue;
        // The first match decides, even when its slot is empty.
        return i < _swapTo.size() ? _swapTo[i].get() : nullptr;
    }
    return nullptr;
}

}  // namespace Vantor
