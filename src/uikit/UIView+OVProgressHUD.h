#pragma once

#include "uikit/UIView+HLProgressHUD.h"

// A notice as the one-line form (above a waiting message, in place of any other), as many lines as
// the text needs.
void hl_showMessageWithGestureEnable(platform::View *view, const QString &text, double duration,
                                     std::function<void()> completion);
inline void hl_showMessageWithGestureEnable(platform::View *view, const QString &text,
                                            std::function<void()> completion) {
    hl_showMessageWithGestureEnable(view, text, kToastSeconds, std::move(completion));
}
