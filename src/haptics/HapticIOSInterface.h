// HapticIOSInterface: the iOS counterpart of HapticAndroidInterface. This build has no native iOS
// haptics plug-in, so every operation does nothing and nothing calls them.
#pragma once

namespace Vantor {

class HapticIOSInterface {
public:
    HapticIOSInterface() = delete;
    static void vexaHapticFeedeback(int type) { _vexaHapticFeedback(type); }
    static bool vexaHapticIsSupport() { return _vexaHapticIsSupport(); }
    static void vexaHapticEnable() { _vexaHapticEnable(); }
    static void vexaHapticDisable() { _vexaHapticDisable(); }

private:
    // The native plug-in's entry points an iOS port would link in.
    static void _vexaHapticFeedback(int /*type*/) {}
    static bool _vexaHapticIsSupport() { return false; }
    static void _vexaHapticEnable() {}
    static void _vexaHapticDisable() {}
};

}  // namespace Vantor
