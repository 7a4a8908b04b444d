// BaseDataSO: the framework's player-data asset, every field persisted in its save file. A newly
// constructed instance holds 0 and false everywhere (the version check reads the saved version
// into one and counts on that); reset() gives the defaults of a new player.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>

#include "persistence/BaseScriptableObject.h"

namespace Vantor {

class BaseDataSO : public BaseScriptableObject {
public:
    // The fields in the order of the save text; time stamps carry no fixed unit (nothing in the
    // game sets them but reset() and loading).
    std::int32_t level = 0;    // 1-based level the player is on
    std::int32_t version = 0;  // data version of the saved state
    std::int64_t firstLaunchTime = 0;
    std::int64_t initialPlayTime = 0;
    bool disableAds = false;
    bool disableHaptic = false;
    bool sound = false;

    // Level 1, sound on and the shipped version (the `version` of the asset's file: the
    // build's data version, so the next release's migrations run), everything else 0 or false;
    // then logs "[BaseDataSO::reset]". An instance made in code resets to version 0.
    void reset() override;
    std::int32_t shippedVersion() const { return _shippedVersion; }

protected:
    // The asset database has just set the fields from the asset's file.
    void onEnable() override { _shippedVersion = version; }

private:
    std::int32_t _shippedVersion = 0;  // not a described field: never saved or loaded

    BOOST_DESCRIBE_CLASS(BaseDataSO, (),
                         (level, version, firstLaunchTime, initialPlayTime, disableAds, disableHaptic, sound), (), ())
};

}  // namespace Vantor
