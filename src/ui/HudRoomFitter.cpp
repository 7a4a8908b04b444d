/*
 * Refits the panel when it is enabled and again in every late update, so it follows changes of its
 * parent's size. Without a parent it keeps its layout.
 */
#include "ui/HudRoomFitter.h"

#include "host/core/Registration.h"
#include "host/scene/Transform.h"
#include "host/ui/RectTransform.h"
#include "ui/ResultPanel.h"

HOST_REGISTER_COMPONENT(HudRoomFitter, "HudRoomFitter", "HudRoomFitter");

void HudRoomFitter::fit() {
    host::Transform* parent = transform().parent();
    if (!parent) return;
    const host::UIRect area = host::RectTransform::of(parent->gameObject()).rect();
    const ResultPanel::Fit f = ResultPanel::fit(area.size(), _contentSize, _topReserve, _margin);
    host::RectTransform& rt = host::RectTransform::of(gameObject());
    // Central anchors make the fitted y count from the parent's centre.
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.setAnchoredPosition({0.0f, f.centreY});
    transform().setLocalScale(host::Vec3::one() * f.scale);
}
