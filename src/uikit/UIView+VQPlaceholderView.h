#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/View.h"

#include <functional>

class VQPlaceholderContainer;

// A white cover over a view (a screen's root view or a list) with a state picture and a short text:
// type 0 loading, 1 failure, 2 empty. A view has at most one cover: showing again replaces its
// content. A scroll view under a cover does not scroll. The tap block may be empty (taps do nothing).
// Showing always happens on the main thread: called elsewhere, it runs after the main queue's
// current work.

// The view's cover while one is shown, else nullptr.
VQPlaceholderContainer *vq_placeholderContainer(const platform::View *view);

void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, std::function<void()> tapHandle);
void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const platform::EdgeInsets &edgeInset,
                                    std::function<void()> tapHandle);
void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const QString &title,
                                    std::function<void()> tapHandle);
void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const QString &title,
                                    const platform::EdgeInsets &edgeInset, std::function<void()> tapHandle);
// The caller's own view in place of the picture and text; an absent view shows nothing.
void vq_showCustomPlaceholderView(platform::View *view, platform::View *placeholderView,
                                  std::function<void()> tapHandle);
void vq_showCustomPlaceholderView(platform::View *view, platform::View *placeholderView,
                                  const platform::EdgeInsets &edgeInset, std::function<void()> tapHandle);

// Takes the cover away; a scroll view scrolls again (also when no cover was shown).
void vq_removePlaceholderView(platform::View *view);
