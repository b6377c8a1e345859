#pragma once

#include "uikit/UIView+HLProgressHUD.h"

// A notice that leaves the screen usable, on a fresh HUD, as many lines as the text needs.
void hl_showMessageWithGestureEnable(platform::View *view, const QString &text, double duration,
                                     std::function<void()> completion);
inline void hl_showMessageWithGestureEnable(platform::View *view, const QString &text,
                                            std::function<void()> completion) {
    hl_showMessageWithGestureEnable(view, text, kToastSeconds, std::move(completion));
}
