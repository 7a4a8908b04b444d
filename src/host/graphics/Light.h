// Lights of the scene. The renderer draws with one directional light: the first enabled
// directional Light; point lights are kept for scene effects (flicker) but not drawn.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {

enum class LightType { Directional, Point };
BOOST_DESCRIBE_ENUM(LightType, Directional, Point)

class Light final : public Behaviour {
public:
    LightType type() const { return _type; }
    void setType(LightType t) { _type = t; }
    Color color() const { return _color; }
    void setColor(Color c) { _color = c; }
    float intensity() const { return _intensity; }
    void setIntensity(float i) { _intensity = i; }
    // Reach of a point light, world units.
    float range() const { return _range; }
    void setRange(float r) { _range = r; }
    // A directional light shines along its object's forward axis.
    Vec3 direction() const;

    LightType _type = LightType::Directional;
    Color _color{1.0f, 0.96f, 0.90f};
    float _intensity = 1.0f;
    float _range = 10.0f;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    BOOST_DESCRIBE_CLASS(Light, (), (_type, _color, _intensity, _range), (), ())
};

}  // namespace host
