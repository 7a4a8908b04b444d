// Text standing in the world (the exit gate's count label), in the object's XY plane and readable
// from its -z side, or turned to face the camera.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {

class TextMesh final : public Behaviour {
public:
    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    Color color() const { return _color; }
    void setColor(Color c) { _color = c; }
    // Em size in world units, before the object's scale.
    float height() const { return _height; }
    void setHeight(float h) { _height = h; }

    std::string _text;  // UTF-8, '\n' starts a new line
    float _height = 0.5f;
    Color _color = Color::white();
    bool _centred = true;  // the block's centre at the object's origin; else its left edge
    bool _bold = true;
    bool _faceCamera = false;  // turn to the drawing camera each frame (a billboard)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    BOOST_DESCRIBE_CLASS(TextMesh, (), (_text, _height, _color, _centred, _bold, _faceCamera), (), ())
};

}  // namespace host
