/*
 * Turns the safe area into anchors of the component's own RectTransform. Refresh runs in awake and
 * in each update, and calls ApplySafeArea only when the area or the screen differs from the last
 * one applied. The editor flag belongs to the engine context, while the simulated device is one
 * static value for all instances.
 */
#include "ui/SafeArea.h"

#include <fmt/format.h>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"

namespace Vantor {

HOST_REGISTER_ENUM(SimDevice);
HOST_REGISTER_COMPONENT(SafeArea, "SafeArea", "Vantor::SafeArea");

namespace {
struct SafeAreaEditorState {
    bool editor = false;
};
}  // namespace

bool SafeArea::isEditor() { return host::EngineContext::current().state<SafeAreaEditorState>().editor; }
void SafeArea::setEditor(bool editor) { host::EngineContext::current().state<SafeAreaEditorState>().editor = editor; }

void SafeArea::awake() {
    Panel = getComponent<host::RectTransform>();
    if (!Panel) {
        host::Log::error("Cannot apply safe area - no RectTransform found on " + name());
        // Removes the whole scene object, not just this component.
        world().destroy(&gameObject());
        return;
    }
    Refresh();
}

void SafeArea::Refresh() {
    const host::Screen& screen = host::Input::of(world()).screen();
    const host::ScreenRect area = GetSafeArea();
    // The screen size counts besides the area: the anchors are shares, so the same pixel area on
    // another size gives other anchors.
    if (area == LastSafeArea && screen.width == LastScreenWidth && screen.height == LastScreenHeight &&
        screen.orientation() == LastOrientation)
        return;
    LastScreenWidth = screen.width;
    LastScreenHeight = screen.height;
    LastOrientation = screen.orientation();
    ApplySafeArea(area);
}

host::ScreenRect SafeArea::GetSafeArea() const {
    const host::Screen& screen = host::Input::of(world()).screen();
    host::ScreenRect area = screen.safeArea();
    if (!isEditor() || Sim == SimDevice::None) return area;
    const NormalisedAreas* nsa = nullptr;
    switch (Sim) {
        case SimDevice::iPhoneX:
            nsa = &NSA_iPhoneX;
            break;
        case SimDevice::iPhoneXsMax:
            nsa = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            nsa = &NSA_Pixel3XL_LSL;
            break;
        case SimDevice::Pixel3XL_LSR:
            nsa = &NSA_Pixel3XL_LSR;
            break;
        case SimDevice::None:
            return area;
    }
    // A square screen takes the landscape entry. On 1125 x 2436 the portrait entry of iPhoneX
    // gives y of about 102 and a height of about 2202 pixels.
    const host::ScreenRect& n = screen.height > screen.width ? (*nsa)[0] : (*nsa)[1];
    const float w = float(screen.width), h = float(screen.height);
    return {n.x * w, n.y * h, n.width * w, n.height * h};
}

void SafeArea::ApplySafeArea(host::ScreenRect r) {
    // Stored before ConformX and ConformY change `r`, because Refresh compares with the unchanged
    // area. Storing the changed one could make each update apply it again.
    LastSafeArea = r;
    const host::Screen& screen = host::Input::of(world()).screen();
    const float w = float(screen.width), h = float(screen.height);
    // An axis that does not conform spans the full screen, so its anchors become 0 and 1.
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    // A screen without size would divide by zero, so the anchors stay as they are.
    if (w > 0 && h > 0) {
        if (host::RectTransform* panel = Panel.get())
            panel->setAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
    }
    if (Logging)
        host::Log::info(
            fmt::format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}", name(),
                        r.x, r.y, r.width, r.height, screen.width, screen.height));
}

}  // namespace Vantor
