#pragma once

#include "platform/ui/ViewController.h"

#include <QMetaObject>
#include <functional>

// Whether presenting the screen makes it full screen: its own value when set, else its class's.
bool hl_automaticallySetModalPresentationStyle(const platform::ViewController *screen);
void setHl_automaticallySetModalPresentationStyle(platform::ViewController *screen, bool value);
// The class-level answer: NO for exactly the platform's alert controller and image picker (not
// their subclasses), YES for every other class.
bool hl_automaticallySetModalPresentationStyle(const QMetaObject *screenClass);

// The app's presentation rule: a presenter that already presents a screen first dismisses it
// without animation; then the new screen becomes full screen unless it opts out, and is presented
// with the caller's animation and completion. Installed once at launch, before the first screen:
// every presentViewController() of the app then runs it.
void hl_presentViewController(platform::ViewController *presenter, platform::ViewController *screen,
                              bool animated, std::function<void()> completion);
void hl_installPresentationRule();
