#pragma once

namespace platform::system {

// The application's status bar: its style and whether it shows. The application holds both, so a screen
// can keep what it found and put it back when it goes; a desktop window has no status bar to restyle,
// so nothing else changes on screen. A StatusBarRecorder lists every change. Main thread only.
class StatusBar {
public:
    // Dark text for light screens, light text for dark ones.
    static constexpr int kStyleDefault = 0;
    static constexpr int kStyleLightContent = 1;

    static int style();
    static void setStyle(int style, bool animated = false);
    static bool isHidden();
    static void setHidden(bool hidden, bool animated = false);
};

}  // namespace platform::system
