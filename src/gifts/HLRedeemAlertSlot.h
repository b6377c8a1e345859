#pragma once

#include "platform/ui/CustomAlertController.h"

#include <QPointer>

// The one custom alert the redemption screen shows at a time (gift kind, order amounts, done alert or
// announce question). While one is up the scanner takes no code, so a second read cannot open a second
// alert; nor while anything else waits for the person's answer over the screen (waitsForAnswer).
class HLRedeemAlertSlot {
public:
    explicit HLRedeemAlertSlot(platform::ViewController *screen) : screen_(screen) {}

    // Puts the alert up in place of the one on show, which goes without animation.
    void show(platform::CustomAlertController *alert);
    // Takes the alert on show down, animated, and accepts codes again.
    void close();
    // Takes the alert on show down, animated; codes stay held until acceptScans().
    void dismiss();
    void acceptScans() { acceptsScans_ = true; }
    bool acceptsScans() const { return acceptsScans_; }
    platform::CustomAlertController *current() const { return alert_; }
    // Something waits for the person's answer over the screen: what the screen or a part of it presents
    // (this slot's alert, the note card, a sheet), an alert or card of the window (the update notice).
    // No code is taken meanwhile, so no answer's card takes its place.
    bool waitsForAnswer() const;

private:
    platform::ViewController *screen_;
    QPointer<platform::CustomAlertController> alert_;
    bool acceptsScans_ = true;
};
