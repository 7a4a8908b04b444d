/*
 * Sets up the screen and the dispatcher for UI tests and builds the elements they act on. The
 * constructor clears the log last, so entries from set-up do not show up in a test's own log. The
 * builders create an object, take its rect transform through RectTransform::of and then size and
 * place it. A test that needs another screen size calls setScreen before it builds its canvas.
 */
#include "UiFixture.h"

namespace ui_test {

UiFixture::UiFixture() {
    setScreen(1080, 1920);
    dispatcher = make("Dispatcher")->addComponent<Vantor::Dispatcher>();
    log().clear();
}

void UiFixture::setScreen(int width, int height) {
    host::Screen s;
    s.width = width;
    s.height = height;
    world().system<host::InputSystem>()->setScreen(s);
}

host::GameObject* UiFixture::canvas(const std::string& name, host::Transform* parent) {
    host::GameObject* go = make(name, parent);
    // Called for its effect, with the result dropped: the object has its rect transform before the
    // canvas components are added.
    host::RectTransform::of(*go);
    go->addComponent<host::Canvas>();
    go->addComponent<host::CanvasScaler>();
    return go;
}

host::GameObject* UiFixture::rect(const std::string& name, host::GameObject& parent, host::Vec2 size,
                                  host::Vec2 anchored) {
    host::GameObject* go = make(name, &parent.transform());
    host::RectTransform& rt = host::RectTransform::of(*go);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(anchored);
    return go;
}

host::GameObject* UiFixture::stretched(const std::string& name, host::GameObject& parent) {
    host::GameObject* go = make(name, &parent.transform());
    host::RectTransform& rt = host::RectTransform::of(*go);
    rt.setAnchors({0, 0}, {1, 1});
    // With anchors at the parent's corners the size is relative to the parent, so zero means
    // exactly as large.
    rt.setSizeDelta({0, 0});
    rt.setAnchoredPosition({0, 0});
    return go;
}

host::UIImage* UiFixture::image(const std::string& name, host::GameObject& parent, host::Vec2 size,
                                host::Vec2 anchored) {
    return rect(name, parent, size, anchored)->addComponent<host::UIImage>();
}

void UiFixture::tap(host::Vec2 at) {
    touchDown(0, at);
    frames(1);
    touchUp(0, at);
    frames(1);
}

host::Vec2 screenCentre(host::RectTransform& rt) {
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
    auto c = rt.worldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace ui_test
