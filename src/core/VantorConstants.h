// Framework constants. Event names equal their field names; the spelling of
// SETTINGS_SOUND_STATE_CHANED is the event's real name. The framework's scene and camera events
// ("SceneLoaded", "SceneLoadingProgress", "SceneLoadingComplete", "ChangeCamera") are written as
// literals where they are sent.
#pragma once

#include <string_view>

namespace Vantor {

struct VantorConstants {
    struct Events {
        // bool (sound on); listened by the audio manager, broadcast.
        static constexpr std::string_view SETTINGS_SOUND_STATE_CHANED = "SETTINGS_SOUND_STATE_CHANED";
        // TimeBasedActionManager::JobScene; listened by the time-based action manager, broadcast.
        static constexpr std::string_view ON_JOB_SCENE_CHANGE = "ON_JOB_SCENE_CHANGE";
    };
};

}  // namespace Vantor
