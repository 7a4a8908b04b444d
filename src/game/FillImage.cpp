/*
 * Clamps the amount and hands the stored result to the image, so an input of 1.2 gives 1 in both.
 */
#include "game/FillImage.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/ui/UIImage.h"

HOST_REGISTER_COMPONENT(FillImage, "FillImage", "FillImage");

void FillImage::setFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    if (host::UIImage* image = getComponent<host::UIImage>()) image->setFillAmount(_fillAmount);
}
