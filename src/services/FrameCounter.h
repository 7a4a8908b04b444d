// FrameCounter: counts the frames since its component started. The count is per engine context
// (one game, one count), shared by every FrameCounter of it. A scene-local singleton.
#pragma once

#include <cstdint>

#include "core/BaseSingleton.h"

namespace Vantor {

class FrameCounter : public BaseSingleton<FrameCounter> {
public:
    static std::int32_t& frameCount();

protected:
    void update() override;
};

}  // namespace Vantor
