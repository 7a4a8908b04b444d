/*
 * Sets up a headless world with a sized screen and a dispatcher, and builds UI objects in it by
 * code. The builders for rects, stretched children and images all go through element(), which
 * creates the object and writes its layout; they differ in anchors, size and the component they
 * add. Input is posted to the feed and takes effect as frames run, so tap() has to step frames
 * itself.
 */
#include "UIFixture.h"

namespace testing_support {

UIFixture::UIFixture() {
    setScreen(1080, 1920);
    dispatcher = make("Dispatcher")->addComponent<Vantor::Dispatcher>();
    // Cleared last, so that a test which expects an empty log sees only lines logged after the
    // setup.
    log().clear();
}

host::GameObject* UIFixture::canvasObject(const std::string& name, host::Transform* parent) {
    host::GameObject* go = make(name, parent);
    go->addComponent<host::Canvas>();  // with its rect transform, placed over the screen at once
    go->addComponent<host::CanvasScaler>();
    return go;
}

host::Canvas* UIFixture::canvas(const std::string& name, int sortingOrder) {
    auto* c = canvasObject(name)->getComponent<host::Canvas>();
    c->setSortingOrder(sortingOrder);
    return c;
}

host::RectTransform& UIFixture::element(const std::string& name, host::Component& parent, host::Vec2 anchorMin,
                                        host::Vec2 anchorMax, host::Vec2 pivot, host::Vec2 anchored,
                                        host::Vec2 sizeDelta) {
    host::GameObject* go = make(name, &parent.transform());
    host::RectTransform& rt = host::RectTransform::of(*go);
    rt.setAnchors(anchorMin, anchorMax);
    rt.setPivot(pivot);
    rt.setSizeDelta(sizeDelta);
    rt.setAnchoredPosition(anchored);
    return rt;
}

host::GameObject* UIFixture::rect(const std::string& name, host::GameObject& parent, host::Vec2 size,
                                  host::Vec2 anchored) {
    return &element(name, parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size).gameObject();
}

host::GameObject* UIFixture::stretched(const std::string& name, host::GameObject& parent) {
    // Anchors on the parent's opposite corners with a zero size delta leave no margin on any side.
    return &element(name, parent.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
}

host::UIImage* UIFixture::image(const std::string& name, host::Component& parent, host::Vec2 anchored,
                                host::Vec2 size) {
    host::RectTransform& rt = element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
    return rt.gameObject().addComponent<host::UIImage>();
}

void UIFixture::tap(host::Vec2 at, std::int64_t finger) {
    touchDown(finger, at);
    // Without this frame, down and up would both be applied at the start of the same frame.
    frames(1);
    touchUp(finger, at);
    frames(1);
}

host::Vec2 screenCentre(host::RectTransform& rt) {
    // Corners 0 and 2 are diagonal, so their midpoint is the centre: (100, 200) and (300, 600)
    // give (200, 400).
    auto c = rt.worldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace testing_support
