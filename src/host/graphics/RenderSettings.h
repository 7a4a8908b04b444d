// The look of a scene around its objects: sky gradient, ambient light and fog. The first enabled
// RenderSettings of the loaded scenes applies; without one a scene gets defaultLook(), a soft
// pastel daylight that suits a small diorama.
#pragma once

#include <boost/describe.hpp>

#include "host/render/RenderFrame.h"
#include "host/scene/Behaviour.h"

namespace host {

struct SceneLook {
    SkyGradient sky;
    Color ambient;
    Fog fog;
    DirectionalLight light;  // used when the scene has no enabled directional Light
};

class RenderSettings final : public Behaviour {
public:
    static const SceneLook& defaultLook();
    // This component's sky, ambient and fog over the default light.
    SceneLook look() const;

    Color _skyTop;
    Color _skyHorizon;
    Color _skyBottom;
    Color _ambientColor;
    bool _fog = true;
    float _fogStart = 0;  // view distance, world units
    float _fogEnd = 0;

    RenderSettings();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    BOOST_DESCRIBE_CLASS(RenderSettings, (),
                         (_skyTop, _skyHorizon, _skyBottom, _ambientColor, _fog, _fogStart, _fogEnd), (), ())
};

}  // namespace host
