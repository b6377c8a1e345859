/*
 * Puts one cover widget over a view, filled with either a stock state view or the caller's own
 * view, and takes it away again. Every show overload forwards to one of two full ones, which move
 * the work to the main thread wrapped in platform::guard with the view, then call
 * showOnMainThread. That step finds the view's direct-child container or adds one, resets it, and
 * sets its content, insets and tap block. The container being a direct child of the view is the
 * only shared state: vq_placeholderContainer reads it and vq_removePlaceholderView clears it.
 */
#include "uikit/UIView+VQPlaceholderView.h"

#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ScrollView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "uikit/VQPlaceholderView.h"

#include <QPointer>

namespace {

// Widgets are made and changed on the main thread only: elsewhere the work waits for the main queue.
void onMainThread(platform::View *view, std::function<void()> work) {
    // On the main thread the work runs at once, inside the caller's call; otherwise it is handed
    // to platform::dispatch::main with the view.
    if (platform::dispatch::isMainThread())
        work();
    else
        platform::dispatch::main(view, std::move(work));
}

void showOnMainThread(platform::View *view, platform::View *placeholderView,
                      const platform::EdgeInsets &insets, std::function<void()> tapHandle) {
    view->layoutIfNeeded();
    // Scrolling stays off while the view is covered; vq_removePlaceholderView turns it back on.
    if (auto *scrollView = qobject_cast<platform::ScrollView *>(view)) scrollView->setScrollEnabled(false);
    VQPlaceholderContainer *container = vq_placeholderContainer(view);
    // With no cover yet, a new container starts with an empty frame and becomes a direct child,
    // which is where vq_placeholderContainer looks for it on the next show.
    if (!container) {
        container = new VQPlaceholderContainer;
        container->setFrame(QRectF());
        view->addSubview(container);
    }
    // Shown again on the same cover: keep it out of the reset, which releases what it removes.
    if (placeholderView->parentWidget() == container->contentView()) placeholderView->setParent(nullptr);
    // The old content is cleared before the new view, insets, constraints and tap block are set,
    // and the closing layout pass sizes them together.
    container->prepareForReuse();
    container->setContentEdgeInsets(insets);
    container->setPlaceHolderView(placeholderView);
    container->setupConstraints();
    container->setVq_containerTapHandle(std::move(tapHandle));
    container->layoutIfNeeded();
}

}  // namespace

VQPlaceholderContainer *vq_placeholderContainer(const platform::View *view) {
    // Only direct children are searched, so a cover added to a subview is not found; a null view
    // gives nullptr.
    return view ? view->findChild<VQPlaceholderContainer *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The shorter overloads pass an empty title and default insets to the full one.
void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, std::function<void()> tapHandle) {
    vq_showPlaceholderViewWithType(view, type, QString(), platform::EdgeInsets(), std::move(tapHandle));
}

void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const platform::EdgeInsets &edgeInset,
                                    std::function<void()> tapHandle) {
    vq_showPlaceholderViewWithType(view, type, QString(), edgeInset, std::move(tapHandle));
}

void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const QString &title,
                                    std::function<void()> tapHandle) {
    vq_showPlaceholderViewWithType(view, type, title, platform::EdgeInsets(), std::move(tapHandle));
}

void vq_showPlaceholderViewWithType(platform::View *view, qint64 type, const QString &title,
                                    const platform::EdgeInsets &edgeInset, std::function<void()> tapHandle) {
    // A null view returns at once, and no placeholder is built.
    if (!view) return;
    // The stock placeholder is built inside the queued work, so it is made on the main thread.
    onMainThread(view,
                 platform::guard(view, [view, type, title, edgeInset, tapHandle = std::move(tapHandle)] {
                     showOnMainThread(view, VQPlaceholderView::placeholderViewWithType(type, title),
                                      edgeInset, tapHandle);
                 }));
}

void vq_showCustomPlaceholderView(platform::View *view, platform::View *placeholderView,
                                  std::function<void()> tapHandle) {
    vq_showCustomPlaceholderView(view, placeholderView, platform::EdgeInsets(), std::move(tapHandle));
}

void vq_showCustomPlaceholderView(platform::View *view, platform::View *placeholderView,
                                  const platform::EdgeInsets &edgeInset, std::function<void()> tapHandle) {
    if (!view || !placeholderView) return;
    // The caller's view is held through a QPointer: if it is deleted before the queued work runs,
    // nothing is shown.
    onMainThread(view, platform::guard(view, [view, placeholderView = QPointer(placeholderView), edgeInset,
                                              tapHandle = std::move(tapHandle)] {
                     if (placeholderView) showOnMainThread(view, placeholderView, edgeInset, tapHandle);
                 }));
}

void vq_removePlaceholderView(platform::View *view) {
    if (!view) return;
    // Removing the container is the whole of the hide; scrolling is turned back on even when no
    // cover was found.
    if (VQPlaceholderContainer *container = vq_placeholderContainer(view)) container->removeFromSuperview();
    if (auto *scrollView = qobject_cast<platform::ScrollView *>(view)) scrollView->setScrollEnabled(true);
}
