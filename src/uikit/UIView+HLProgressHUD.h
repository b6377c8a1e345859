#pragma once

#include "platform/ui/ProgressHUD.h"

#include <functional>
#include <utility>

// Progress and result messages over a view (a screen's root view, or the key window for messages
// that must outlive the screen). A display reuses the view's HUD while one is up and gives it new
// content; only a notice always starts afresh. A waiting message stays up until hl_hideHUD() or a
// result display ends it, or at the latest until the calls it waits for have ended (the calls of the
// turn that shows it, and those their answers start: platform::WaitedCall). A notice shown meanwhile
// goes above it and leaves it in place.

// How long a result or notice stays up unless the screen has a time of its own.
inline constexpr double kToastSeconds = 1.2;

// Finds the view's HUD (a waiting message first, also under a notice) and clears its texts and
// custom view, or adds a new one in the app's look.
platform::ProgressHUD *buildHUDIfNeed(platform::View *view);
platform::ProgressHUD *hl_showActivity(platform::View *view);
// A spinner over the text; blocks touches and stays until hl_hideHUD(), a toast or the end of its calls
// ends it, also on a HUD taken over from a toast (whose timed hide and completion are dropped).
platform::ProgressHUD *hl_showActivityMessage(platform::View *view, const QString &text);
// A plain text toast; lets touches through.
void hl_showMessage(platform::View *view, const QString &text, double duration = kToastSeconds,
                    std::function<void()> completion = {});
inline void hl_showMessage(platform::View *view, const QString &text, std::function<void()> completion) {
    hl_showMessage(view, text, kToastSeconds, std::move(completion));
}
// A short notice on a fresh HUD that lets touches through, one line. It replaces the view's other
// messages but not a waiting one, which keeps blocking the screen beneath it.
void hl_showMessageWithGestureEnable(platform::View *view, const QString &text, double duration = kToastSeconds);
// The success mark over the text.
void hl_showSuccess(platform::View *view, const QString &text, double duration = kToastSeconds,
                    std::function<void()> completion = {});
inline void hl_showSuccess(platform::View *view, const QString &text, std::function<void()> completion) {
    hl_showSuccess(view, text, kToastSeconds, std::move(completion));
}
// The failed mark over a text of fewer than 8 UTF-16 units; a longer text shows as a text toast
// for 3.0 s whatever duration is given.
void hl_showError(platform::View *view, const QString &text, double duration = kToastSeconds,
                  std::function<void()> completion = {});
inline void hl_showError(platform::View *view, const QString &text, std::function<void()> completion) {
    hl_showError(view, text, kToastSeconds, std::move(completion));
}
// The caller's view over the text; a duration of 0 or less keeps it up until hidden.
platform::ProgressHUD *hl_showMessageCustomView(platform::View *view, const QString &text,
                                                platform::View *customView, double duration = 0,
                                                std::function<void()> completion = {});
// The turning loading picture over the text, in a square box; waits as hl_showActivityMessage() does.
platform::ProgressHUD *hl_showPMBMessage(platform::View *view, const QString &text);
// A small icon before the text on a fresh, lighter HUD that lets touches through, above a waiting
// message but in place of any other; the type picks the icon (0 a reminder, 2 a failed cancel of
// silence, any other a white reminder).
platform::ProgressHUD *hl_showMeetingErrorActivityMessage(platform::View *view, const QString &text,
                                                          double duration, unsigned type);
// Hides the view's HUD with its fade (a waiting message before a notice above it); false when there
// was none.
bool hl_hideHUD(platform::View *view);
