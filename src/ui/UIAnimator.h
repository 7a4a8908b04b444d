// A sprite-sheet animator for a UI image: shows `_sprites` in order, one pass every
// `_animationCompleteTime` seconds of game time, looping or stopping on the last frame. With
// `_controlManually` nothing plays by itself and frames are set by calls. Restarts at frame 0 on
// every enabling; a non-looping pass that has ended stays ended.
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"
#include "host/ui/Sprite.h"
#include "host/ui/UIImage.h"

namespace Vantor {

class UIAnimator : public host::Behaviour {
public:
    // Shows the next sprite, after the last the first.
    void nextFrame();
    // Shows `_sprites[index]` without changing the frame index; raises VantorError when out of bounds.
    void setFrame(int index);

    int frameIndex() const { return _frameIndex; }
    bool animating() const { return _animate; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    host::Routine C_Animate();
    void showSprite(int index);

    host::Ref<host::UIImage> _image;
    std::vector<host::Ref<host::Sprite>> _sprites;
    float _animationCompleteTime = 1.0f;  // seconds for one pass over all frames
    bool _loop = true;
    bool _controlManually = false;
    bool _animate = true;
    int _frameIndex = 0;

    BOOST_DESCRIBE_CLASS(UIAnimator, (), (nextFrame), (),
                         (_image, _sprites, _animationCompleteTime, _loop, _controlManually))
};

}  // namespace Vantor
