/*
 * Steps a UI image through a list of sprites, either by a coroutine started on enabling or by
 * outside calls. Both ways end in showSprite(), which does not check its index, so the callers
 * keep it in range.
 */
#include "ui/UIAnimator.h"

#include <fmt/format.h>

#include "core/VantorError.h"
#include "host/core/Registration.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(UIAnimator, "UIAnimator", "Vantor::UIAnimator");

void UIAnimator::onEnable() {
    _frameIndex = 0;
    if (_controlManually) {
        if (!_sprites.empty()) showSprite(0);
        return;
    }
    if (_image && !_sprites.empty()) startCoroutine(C_Animate());
}

void UIAnimator::onDisable() { stopAllCoroutines(); }

void UIAnimator::showSprite(int index) {
    if (host::UIImage* image = _image.get()) image->setSprite(_sprites[std::size_t(index)].get());
}

host::Routine UIAnimator::C_Animate() {
    // onEnable starts this only with sprites present, so the modulo and the division below never
    // see a count of 0.
    const int count = int(_sprites.size());
    int index = 0;
    while (_animate) {
        index %= count;
        showSprite(index);
        // Four sprites and a pass of 1 second give 0.25 seconds each.
        co_await host::WaitForSeconds(_animationCompleteTime / float(count));
        index += 1;
        // Tested after the last sprite's wait, so that sprite gets its full time and then stays on
        // the image.
        if (!_loop && index == count) _animate = false;
    }
}

void UIAnimator::nextFrame() {
    if (_sprites.empty()) return;
    _frameIndex = (_frameIndex + 1) % int(_sprites.size());
    showSprite(_frameIndex);
}

void UIAnimator::setFrame(int index) {
    if (index < 0 || index >= int(_sprites.size()))
        throw VantorError(fmt::format("[UIAnimator::setFrame(int _)] index:{0} is out of bounds.", index));
    showSprite(index);
}

}  // namespace Vantor
