// A headless world with a screen of a chosen size and helpers that build canvases and elements in
// code, and press, drag and release the pointer between frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HeadlessWorld.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIImage.h"
#include "host/ui/UISystem.h"

class UIFixture : public testing_support::HeadlessWorld {
protected:
    UIFixture() { setScreen(1080, 1920); }

    void setScreen(int w, int h) { host::InputSystem::install(world()).feed().resize(w, h); }
    host::InputFeed& feed() { return host::InputSystem::install(world()).feed(); }
    host::UISystem& ui() { return host::UISystem::of(world()); }

    // A screen-space canvas scaled from the 1080 x 1920 reference.
    host::Canvas* canvas(const std::string& name, int sortingOrder = 0) {
        host::GameObject* go = make(name);
        auto* c = go->addComponent<host::Canvas>();
        go->addComponent<host::CanvasScaler>();
        c->setSortingOrder(sortingOrder);
        return c;
    }

    // An element under `parent` with the given anchoring (canvas units).
    host::RectTransform& element(const std::string& name, host::Component& parent, host::Vec2 anchorMin,
                                 host::Vec2 anchorMax, host::Vec2 pivot, host::Vec2 anchored, host::Vec2 sizeDelta) {
        host::GameObject* go = make(name, &parent.transform());
        host::RectTransform& rt = host::RectTransform::of(*go);
        rt.setAnchors(anchorMin, anchorMax);
        rt.setPivot(pivot);
        rt.setSizeDelta(sizeDelta);
        rt.setAnchoredPosition(anchored);
        return rt;
    }
    // A centred image of `size` at `anchored` from the parent's centre.
    host::UIImage* image(const std::string& name, host::Component& parent, host::Vec2 anchored, host::Vec2 size) {
        host::RectTransform& rt = element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
        return rt.gameObject().addComponent<host::UIImage>();
    }

    // Pointer input posted between frames applies when the next frame begins.
    void tap(host::Vec2 at, std::int64_t finger = 0) {
        feed().touchDown(finger, at);
        frames(1);
        feed().touchUp(finger, at);
        frames(1);
    }
};
