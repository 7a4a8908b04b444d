// Keeps a panel inside the device's safe area (clear of notches and rounded corners) by setting
// its anchors to the safe area's share of the screen, re-evaluated every frame and applied when
// the safe area, the screen size or the orientation changed. Inside the editor (and in tests that
// switch it on), `Sim` replaces the screen's safe area with that of a notched phone.
#pragma once

#include <boost/describe.hpp>

#include <array>

#include "host/input/Screen.h"
#include "host/scene/Behaviour.h"
#include "host/ui/RectTransform.h"

namespace Vantor {

enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };
BOOST_DESCRIBE_ENUM(SimDevice, None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR)

class SafeArea : public host::Behaviour {
public:
    using NormalisedAreas = std::array<host::ScreenRect, 2>;  // portrait, landscape; shares of the screen

    // True where the simulated devices apply: the editor and the tests switch it on for their
    // engine context; the game never does, on any platform.
    static bool isEditor();
    static void setEditor(bool editor);

    static inline SimDevice Sim = SimDevice::None;

    NormalisedAreas NSA_iPhoneX{{{0.0f, 0.04187192f, 1.0f, 0.9039409f}, {0.05418719f, 0.056f, 0.8916256f, 0.944f}}};
    NormalisedAreas NSA_iPhoneXsMax{
        {{0.0f, 0.03794642f, 1.0f, 0.9129464f}, {0.04910714f, 0.05072463f, 0.9017857f, 0.9492753f}}};
    NormalisedAreas NSA_Pixel3XL_LSL{{{0.0f, 0.0f, 1.0f, 0.9422297f}, {0.0f, 0.0f, 0.9422297f, 1.0f}}};
    NormalisedAreas NSA_Pixel3XL_LSR{{{0.0f, 0.0f, 1.0f, 0.9422297f}, {0.05777027f, 0.0f, 0.9422297f, 1.0f}}};

    host::Ref<host::RectTransform> Panel;
    host::ScreenRect LastSafeArea{0, 0, 0, 0};
    int LastScreenWidth = 0;
    int LastScreenHeight = 0;
    host::ScreenOrientation LastOrientation = host::ScreenOrientation::Portrait;
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;

    void Refresh();
    // The screen's safe area in pixels, or the simulated device's.
    host::ScreenRect GetSafeArea() const;

protected:
    void awake() override;
    void update() override { Refresh(); }

private:
    void ApplySafeArea(host::ScreenRect r);

    BOOST_DESCRIBE_CLASS(SafeArea, (), (), (), (ConformX, ConformY, Logging))
};

}  // namespace Vantor
