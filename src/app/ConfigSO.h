// ConfigSO: selects a character look, a sky box and a follow-camera style, with one entry per
// character and per sky box. The lookups return the first matching entry in array order.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "host/content/ObjectTemplate.h"
#include "host/graphics/Material.h"
#include "host/math/Math.h"
#include "persistence/BaseScriptableObject.h"

enum class CharacterType : int { CharacterBrown = 0, CharacterBlue = 1 };
BOOST_DESCRIBE_ENUM(CharacterType, CharacterBrown, CharacterBlue)

enum class SkyboxType : int { SkyboxPurple = 0, SkyboxBlue = 1 };
BOOST_DESCRIBE_ENUM(SkyboxType, SkyboxPurple, SkyboxBlue)

enum class FollowCameraType : int { Default = 0, CrossLook = 1, FarAway = 2 };
BOOST_DESCRIBE_ENUM(FollowCameraType, Default, CrossLook, FarAway)

struct CharacterInfo {
    CharacterType type = CharacterType::CharacterBrown;
    host::Ref<host::ObjectTemplate> characterPrefab;
};
BOOST_DESCRIBE_STRUCT(CharacterInfo, (), (type, characterPrefab))

struct SkyboxInfo {
    SkyboxType type = SkyboxType::SkyboxPurple;
    host::Ref<host::Material> skyboxMaterial;
    host::Color fogColor;
    host::Color cloudColor;
};
BOOST_DESCRIBE_STRUCT(SkyboxInfo, (), (type, skyboxMaterial, fogColor, cloudColor))

class ConfigSO : public Vantor::BaseScriptableObject {
public:
    CharacterType type = CharacterType::CharacterBrown;
    SkyboxType skyboxType = SkyboxType::SkyboxPurple;
    FollowCameraType followCameraType = FollowCameraType::Default;
    std::vector<CharacterInfo> infos;
    std::vector<SkyboxInfo> skyboxInfos;

    // Null when no entry matches.
    const CharacterInfo* bringCharacter() const { return bringCharacter(type); }
    const CharacterInfo* bringCharacter(CharacterType characterType) const;
    const SkyboxInfo* bringSkyboxInfo() const;

    BOOST_DESCRIBE_CLASS(ConfigSO, (), (type, skyboxType, followCameraType, infos, skyboxInfos), (), ())
};
