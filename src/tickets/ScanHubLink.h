#pragma once

#include "tickets/OVTicketEntrance.h"
#include "tickets/ScanType.h"

#include <QString>
#include <optional>

namespace platform {
class View;
class ViewController;
}  // namespace platform

// What a route group of the scan hub may ask of the hub: the groups reach it through this alone, and never
// reach each other.
class ScanHubLink {
public:
    // The hub as a screen: the view its panels and toasts go on, what it pushes and presents (a reply's
    // screen through the on-top rule).
    virtual platform::ViewController &screen() = 0;
    virtual ScanType scanType() const = 0;
    // The gate chosen for a gate check; absent when the fair has none.
    virtual std::optional<OVTicketEntrance> gate() const = 0;
    // The route is done with the last code: the scanner takes the next one shortly after.
    virtual void rearmScanner() = 0;
    // A panel took the place of a read code: no code is taken until rearmScanner.
    virtual void holdScanner() = 0;
    virtual void playBeep() = 0;
    virtual void playMismatch() = 0;

    platform::View *view();
    // A refused code: its message as an error toast, and the scanner takes the next code at once.
    void showErrorAndRearm(const QString &message);

protected:
    ~ScanHubLink() = default;
};
