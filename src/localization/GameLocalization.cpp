#include "localization/GameLocalization.h"

#include <string>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "localization/GameLanguages.h"
#include "localization/Localization.h"

// Early, so that the translations are there for every other component's hooks of the scene.
HOST_REGISTER_COMPONENT_ORDER(GameLocalization, "GameLocalization", "GameLocalization", -80);

void GameLocalization::awake() {
    Vantor::LocalizationData* data = _localizationData.get();
    if (!data) {
        host::Log::warning("[GameLocalization::awake] No localization data: texts stay in English");
        return;
    }
    if (const GameLanguages::Language* chosen = GameLanguages::chosen())
        Vantor::Localization::init(*data, std::string(chosen->code));
    else
        Vantor::Localization::init(*data);
}
