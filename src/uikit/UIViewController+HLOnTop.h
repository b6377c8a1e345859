#pragma once

namespace platform {
class ViewController;
}

// A reply that opens a screen opens it only where it was asked for. Once the person has opened another
// screen over the asking one (a push, something presented, a question or card of that screen), the reply's
// screen would land over the newer one, so it is dropped instead. A card the asking screen did not open (the
// update notice, another screen's alert) holds nothing back: the reply's screen opens under it
// (platform/ui/Overlay.h, isOnTop).

// Whether the person still looks at screen: the top of its navigation stack, with nothing presented over
// it or over the stack, and no question or card of its own open.
bool hl_isOnTop(const platform::ViewController *screen);

// Pushes next onto screen's navigation stack while screen is on top; otherwise next is deleted and a line
// logged. True when pushed.
bool hl_pushIfOnTop(platform::ViewController *screen, platform::ViewController *next, bool animated = true);
// Presents next over screen under the same rule.
bool hl_presentIfOnTop(platform::ViewController *screen, platform::ViewController *next,
                       bool animated = true);
// For a reply whose screen must not be lost (a created order's deposit screen): what screen opened over
// itself closes and next is pushed onto its stack all the same, under the cards it did not open; dropped only
// when screen has closed. True when pushed.
bool hl_pushClosingOverlays(platform::ViewController *screen, platform::ViewController *next,
                            bool animated = true);
