#pragma once

#include "platform/ui/ViewController.h"

// Paged lists ask for their next page while the user is still a good way above the end: a list calls
// preloadingScrollViewDidScroll() from its scroll callback, and once the content is taller than 1.5
// times the visible height and less than 0.75 of that height remains below the visible part (both
// strictly), the screen's didMatchPreLoadingState() runs, on every scroll inside that zone.

// The screen's side: a paged list derives from this too and overrides the hook to load its next page
// (returning at once while isScrollPreloading() is set, setting it while the request runs).
class PreLoading {
public:
    virtual ~PreLoading() = default;
    virtual void didMatchPreLoadingState() {}
};

// A flag kept on the screen as the property "UIViewControllerIsScrollPreloading" (absent reads as
// false); setting it announces the change to the screen's property observers.
bool isScrollPreloading(const platform::ViewController *screen);
void setIsScrollPreloading(platform::ViewController *screen, bool preloading);

// Anything that is not a scroll view is ignored.
void preloadingScrollViewDidScroll(platform::ViewController *screen, QObject *scrolled);
