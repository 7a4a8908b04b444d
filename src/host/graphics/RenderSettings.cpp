#include "host/graphics/RenderSettings.h"

#include "host/core/Registration.h"
#include "host/graphics/RenderSystem.h"

namespace host {

HOST_REGISTER_COMPONENT(RenderSettings, "RenderSettings", "RenderSettings");

const SceneLook& RenderSettings::defaultLook() {
    static const SceneLook look = [] {
        SceneLook l;
        // Blue overhead fading to a warm pink horizon; lavender below, so undersides stay soft.
        l.sky = {{0.47f, 0.70f, 0.98f}, {0.99f, 0.88f, 0.93f}, {0.86f, 0.80f, 0.96f}};
        l.ambient = {0.52f, 0.50f, 0.64f};
        // Gentle: levels span about 20 units, so only the far background melts into the sky.
        l.fog = {true, 22.0f, 60.0f};
        l.light = {{-0.45f, -1.0f, 0.55f}, {1.0f, 0.96f, 0.90f}, 1.15f};
        return l;
    }();
    return look;
}

RenderSettings::RenderSettings() {
    const SceneLook& d = defaultLook();
    _skyTop = d.sky.top;
    _skyHorizon = d.sky.horizon;
    _skyBottom = d.sky.bottom;
    _ambientColor = d.ambient;
    _fog = d.fog.enabled;
    _fogStart = d.fog.start;
    _fogEnd = d.fog.end;
}

SceneLook RenderSettings::look() const {
    SceneLook l = defaultLook();
    l.sky = {_skyTop, _skyHorizon, _skyBottom};
    l.ambient = _ambientColor;
    l.fog = {_fog, _fogStart, _fogEnd};
    return l;
}

void RenderSettings::onEnable() { RenderSystem::of(world()).enlist(*this); }
void RenderSettings::onDisable() { RenderSystem::of(world()).delist(*this); }

}  // namespace host
