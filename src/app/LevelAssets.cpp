// Registration of the level data assets and the small types around them.
#include "app/ConfigSO.h"
#include "app/Level.h"
#include "app/LevelSO.h"
#include "host/core/Registration.h"

HOST_REGISTER_ASSET(LevelSO, "LevelSO", "LevelSO");
HOST_REGISTER_ASSET(ConfigSO, "ConfigSO", "ConfigSO");
HOST_REGISTER_COMPONENT(Level, "Level", "Level");
HOST_REGISTER_ENUM(CharacterType);
HOST_REGISTER_ENUM(SkyboxType);
HOST_REGISTER_ENUM(FollowCameraType);

// The result points into infos, so it is valid only until that vector is changed or the asset is
// destroyed.
const CharacterInfo* ConfigSO::bringCharacter(CharacterType characterType) const {
    for (const CharacterInfo& info : infos)
        if (info.type == characterType) return &info;
    return nullptr;
}

// Searches for the selected skyboxType; the result points into skyboxInfos and lives no longer
// than that entry.
const SkyboxInfo* ConfigSO::bringSkyboxInfo() const {
    for (const SkyboxInfo& info : skyboxInfos)
        if (info.type == skyboxType) return &info;
    return nullptr;
}
