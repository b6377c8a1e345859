/*
 * Keeps a per-screen preloading flag in a dynamic property and, on each scroll, asks a PreLoading
 * screen for more near the bottom.
 */
#include "uikit/UIViewController+PreLoading.h"

#include "platform/ui/ScrollView.h"

namespace {
constexpr const char *kPreloadingKey = "UIViewControllerIsScrollPreloading";
}

bool isScrollPreloading(const platform::ViewController *screen) {
    return screen && screen->property(kPreloadingKey).toBool();
}

void setIsScrollPreloading(platform::ViewController *screen, bool preloading) {
    if (screen) screen->setProperty(kPreloadingKey, preloading);
}

void preloadingScrollViewDidScroll(platform::ViewController *screen, QObject *scrolled) {
    auto *scrollView = qobject_cast<platform::ScrollView *>(scrolled);
    if (!screen || !scrollView) return;
    const double visible = scrollView->bounds().height();
    const double content = scrollView->contentSize().height();
    const double below = content - visible - scrollView->contentOffset().y();
    // Example: visible 600 and content 2000 fire once the offset passes 2000 - 600 - 450 = 950;
    // content of 900 or less never fires.
    if (content > 1.5 * visible && below < 0.75 * visible)
        if (auto *list = dynamic_cast<PreLoading *>(screen)) list->didMatchPreLoadingState();
}
