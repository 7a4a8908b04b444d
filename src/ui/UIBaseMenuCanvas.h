// Base of menu canvases: registers itself with the menu manager of its TMenu when created (every
// canvas starts inactive) and is told when it will appear, has appeared, will disappear and has
// disappeared. Its scene object carries a host::Canvas (the manager sets its sorting order); its
// first child is the menu panel that transitions move and fade.
//
// The manager's creation hook must run before any canvas's: register the manager type with a
// lower execution order than the canvases.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/ui/RectTransform.h"
#include "ui/BaseUIManager.h"

namespace Vantor {

template <class TMenu> class UIBaseMenuCanvas : public host::Behaviour {
public:
    TMenu type() const { return _type; }
    // The rect transform of the first child; nullptr when there is none.
    host::RectTransform* menu() const {
        host::Transform* panel = transform().getChild(0);
        return panel ? panel->gameObject().template getComponent<host::RectTransform>() : nullptr;
    }

    virtual void addItselfToManager(bool isActive = false) {
        BaseUIManager<TMenu>* manager = BaseUIManager<TMenu>::instance();
        if (!manager)
            throw VantorError("[UIBaseMenuCanvas::addItselfToManager] '" + this->name() +
                              "' found no menu manager to register with!");
        manager->addUICanvas(this, isActive);
    }
    virtual void menuWillAppear() = 0;
    virtual void menuDidAppear() = 0;
    virtual void menuWillDisappear() = 0;
    virtual void menuDidDisappear() = 0;

protected:
    UIBaseMenuCanvas() = default;

    void awake() override { addItselfToManager(false); }
    void start() override {}

    TMenu _type{};

    BOOST_DESCRIBE_CLASS(UIBaseMenuCanvas, (), (), (_type), ())
};

}  // namespace Vantor
