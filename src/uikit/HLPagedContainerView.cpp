/*
 * A horizontal pager: an HLCollectionView with one transparent, non-interactive cell per page
 * gives the scroll width, and the page controllers' views are added directly onto its content at
 * index × width. Pages are made lazily through initListAtIndex when they come into sight (the
 * floor and ceiling of the scroll position) or are scrolled to, and are kept by index in pages_.
 * current_ holds the settled page, so layout can restore the offset after a size change.
 * numberOfLists and initListAtIndex are read on each use, so they must be set before reloadData to
 * have pages.
 */
#include "uikit/HLPagedContainerView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLCollectionView.h"

#include <algorithm>

using namespace Qt::StringLiterals;
#include <cmath>

HLPagedContainerView::HLPagedContainerView(QWidget *parent) : platform::View(parent) {
    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Horizontal;
    // Zero spacing makes item i start at exactly i × width, which matches where placePages puts
    // page i.
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    scrollView_ = new HLCollectionView(std::move(layout));
    scrollView_->setBackgroundColor(Qt::transparent);
    // One empty, see-through item per page gives the collection its width; the pages' own views lie on
    // the content plane under them and take the touches.
    scrollView_->registerCell(u"page"_s, [] {
        auto *cell = new platform::CollectionViewCell(u"page"_s);
        cell->setBackgroundColor(Qt::transparent);
        cell->setUserInteractionEnabled(false);
        return cell;
    });
    scrollView_->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        // An unset count callback means no pages.
        return numberOfLists ? numberOfLists() : 0;
    };
    scrollView_->dataSource.cellForItem = [](platform::CollectionView *cv, platform::IndexPath path) {
        return cv->dequeueReusableCell(u"page"_s, path);
    };
    scrollView_->delegate.sizeForItem = [this](platform::CollectionView *, platform::IndexPath) {
        // Each item is the container's size, so one page fills the view.
        return bounds().size();
    };
    addSubview(scrollView_);
    // Pinned to every edge, so the collection's width equals the container's, which the page
    // frames rely on.
    platform::ConstraintMaker::make(scrollView_).edges(anchors());
    scrollView_->scrollDelegate.didScroll = [this](platform::ScrollView *) {
        const double width = scrollView_->bounds().width();
        // Before layout the width is 0; returning avoids a division by zero.
        if (width <= 0) return;
        loadVisiblePages();
        // The offset in pages: an offset of 1.5 widths reports 1.5.
        if (didScroll) didScroll(scrollView_->contentOffset().x() / width);
    };
    // Paging: a released swipe settles on the nearer page.
    scrollView_->scrollDelegate.didEndDragging = [this](platform::ScrollView *, bool) {
        const double width = scrollView_->bounds().width();
        if (width <= 0) return;
        const int count = numberOfLists ? numberOfLists() : 0;
        // Rounds to the nearer page (1.4 gives 1, 1.6 gives 2) and clamps to the last page. With
        // no pages it gives 0, which scrollToIndex ignores, yet didSelectIndex still receives 0.
        const int index =
            std::clamp(int(std::lround(scrollView_->contentOffset().x() / width)), 0, std::max(0, count - 1));
        scrollToIndex(index);
        if (didSelectIndex) didSelectIndex(index);
    };
}

void HLPagedContainerView::reloadData() {
    scrollView_->reloadData();
    // Existing pages stay; they get frames for the current bounds, and the current page is made if
    // it is still missing.
    placePages();
    loadPage(current_);
}

void HLPagedContainerView::scrollToIndex(int index) {
    const int count = numberOfLists ? numberOfLists() : 0;
    // An out-of-range index, or any index when there are no pages, changes nothing, not even
    // current_.
    if (index < 0 || index >= count) return;
    current_ = index;
    loadPage(index);
    scrollView_->setContentOffset(QPointF(index * scrollView_->bounds().width(), 0));
}

void HLPagedContainerView::layoutSubviews() {
    platform::View::layoutSubviews();
    placePages();
    // Re-applies current_'s offset for the new width, so a resize keeps the same page in view.
    scrollView_->setContentOffset(QPointF(current_ * scrollView_->bounds().width(), 0));
    loadVisiblePages();
}

void HLPagedContainerView::placePages() {
    const QSizeF page = bounds().size();
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it)
        if (it.value()) it.value()->view()->setFrame(QRectF(QPointF(it.key() * page.width(), 0), page));
}

void HLPagedContainerView::loadPage(int index) {
    const int count = numberOfLists ? numberOfLists() : 0;
    // A page that already exists, a missing factory or an out-of-range index stops here. A null
    // page leaves no entry, so it is asked for again next time.
    if (index < 0 || index >= count || pages_.value(index) || !initListAtIndex) return;
    platform::ViewController *page = initListAtIndex(index);
    if (!page) return;
    // As a QObject child, the page lives as long as the container.
    page->setParent(this);
    pages_.insert(index, page);
    platform::View *pageView = page->view();
    scrollView_->addSubview(pageView);
    // The container's bounds are used, which equal the collection's through the edge constraint.
    pageView->setFrame(QRectF(QPointF(index * bounds().width(), 0), bounds().size()));
    pageView->show();
}

void HLPagedContainerView::loadVisiblePages() {
    const double width = scrollView_->bounds().width();
    if (width <= 0) return;
    const double position = scrollView_->contentOffset().x() / width;
    // Between pages both neighbours load (1.3 loads 1 and 2); on a whole page, floor and ceiling
    // are the same.
    loadPage(int(std::floor(position)));
    loadPage(int(std::ceil(position)));
}
