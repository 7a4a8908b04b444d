// Editor-side data assets without run-time behaviour: the build configuration of the two store
// editions, and the folder of the rendering-pipeline assets.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "host/content/Asset.h"
#include "persistence/BaseScriptableObject.h"

namespace Vantor {

enum class BuildSettingsType { GLOBAL = 0, CHINA = 1 };
// Lists the enumerators for reflection; a new one must be added here too, or code that reads the
// description will not see it.
BOOST_DESCRIBE_ENUM(BuildSettingsType, GLOBAL, CHINA)

class BuildSettingsSO : public host::Asset {
public:
    // The settings below come in _GLOBAL and _CHINA pairs, and one asset stores both sides; no
    // code in this class picks a side by buildType.
    std::string APP_NAME_GLOBAL;
    std::string APP_NAME_CHINA;
    std::string BUNDLE_ID_GLOBAL;
    std::string BUNDLE_ID_CHINA;
    std::string VERSION_GLOBAL;
    std::string VERSION_CHINA;
    std::int32_t BUILD_NUMBER_GLOBAL = 0;
    std::int32_t BUILD_NUMBER_CHINA = 0;
    std::string DEFINE_GLOBAL;
    std::string DEFINE_CHINA;
    std::vector<std::string> IGNORE_MEDITATION_GLOBAL;
    std::vector<std::string> IGNORE_MEDITATION_CHINA;
    BuildSettingsType buildType = BuildSettingsType::GLOBAL;

    // Reflection sees just the members named here, so a new field needs an entry as well as its
    // declaration.
    BOOST_DESCRIBE_CLASS(BuildSettingsSO, (),
                         (APP_NAME_GLOBAL, APP_NAME_CHINA, BUNDLE_ID_GLOBAL, BUNDLE_ID_CHINA, VERSION_GLOBAL,
                          VERSION_CHINA, BUILD_NUMBER_GLOBAL, BUILD_NUMBER_CHINA, DEFINE_GLOBAL, DEFINE_CHINA,
                          IGNORE_MEDITATION_GLOBAL, IGNORE_MEDITATION_CHINA, buildType),
                         (), ())
};

class PipelineChangerSO : public BaseScriptableObject {
public:
    // The value a new asset starts with; it is public and described, so it can differ per asset.
    std::string pathPipelineAssets = "Assets/ResourceFolder/RenderingPipeline";

    BOOST_DESCRIBE_CLASS(PipelineChangerSO, (), (pathPipelineAssets), (), ())
};

}  // namespace Vantor
