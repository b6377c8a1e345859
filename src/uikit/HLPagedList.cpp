/*
 * Drives the paging of one table. reload cancels running tasks and starts a replacing load of page
 * 1 under a new generation; the footer or preloading calls requestNextPage for nextPage_ under the
 * same generation. Every request goes through send, which adds the page parameters, calls fetch_
 * and keeps any task it returns. Replies come back through arrived or failed, which drop any page
 * of another generation; end then clears the loading flags before the footer and placeholders
 * change. replacing_ and loadingMore_ keep a load-more from starting during a replacing load or
 * another load-more.
 */
#include "uikit/HLPagedList.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/UIViewController+PreLoading.h"

using namespace Qt::StringLiterals;

namespace {

// Placeholder types passed to vq_showPlaceholderViewWithType: the loading cover and the empty-list
// cover.
constexpr qint64 kLoadingType = 0;
constexpr qint64 kEmptyType = 2;

}  // namespace

HLPagedList::HLPagedList(platform::ViewController *screen, platform::TableView *table,
                         const Settings &settings, Fetch fetch)
    : QObject(screen), screen_(screen), table_(table), settings_(settings), fetch_(std::move(fetch)) {
    if (settings_.pullToRefresh)
        table->setRefreshHeader(new platform::RefreshHeader(platform::guard(this, [this] { reload(); })));
    if (settings_.footer != Footer::None) {
        const auto trigger = settings_.footer == Footer::PullPastEnd
                                 ? platform::LoadMoreFooter::Trigger::PullPastEnd
                                 : platform::LoadMoreFooter::Trigger::Automatic;
        auto *footer =
            new platform::LoadMoreFooter(platform::guard(this, [this] { requestNextPage(); }), trigger);
        // A tap asks as a pull does: after a failed page it is the plain way to ask again.
        footer->addTapHandler(platform::guard(this, [this] { loadMore(); }));
        table->setLoadMoreFooter(footer);
        // Shown only once a full page has arrived (showFooter(true)).
        footer->setHidden(true);  // nothing to load more of before the first page
    }
    if (settings_.preloads)
        table->scrollDelegate.didScroll = platform::guard(this, [this](platform::ScrollView *scrolled) {
            preloadingScrollViewDidScroll(screen_, scrolled);
        });
}

void HLPagedList::reload() {
    if (canReload && !canReload()) {
        // A refused reload still ends the header's spinner, so a pull never stays spinning;
        // nothing else changes.
        if (table_ && table_->refreshHeader()) table_->refreshHeader()->endRefreshing();
        return;
    }
    // Bumping the generation first makes every reply already on its way stale; cancelling reaches
    // only tasks that fetch returned.
    ++generation_;
    cancelRunning();
    replacing_ = true;
    loadingMore_ = false;
    nextPage_ = 1;
    setPreloading(false);
    // With the footer hidden, loadMore does nothing until the first page's reply.
    showFooter(false);
    if (settings_.loadingCover == LoadingCover::Always ||
        (settings_.loadingCover == LoadingCover::WhenEmpty && rowCount() == 0))
        vq_showPlaceholderViewWithType(cover(), kLoadingType, u"正在请求，请稍后"_s, {});
    send({1, false, {}, generation_});
}

void HLPagedList::loadMore() {
    platform::LoadMoreFooter *footer = this->footer();
    // Goes through the footer, so a hidden footer (no more pages, or a replacing load) makes this
    // do nothing.
    if (footer && !footer->isHidden()) footer->beginLoading();
}

void HLPagedList::didMatchPreLoadingState() {
    // The preloading flag is set while a request is out, so no second preload starts.
    if (!settings_.preloads || isScrollPreloading(screen_)) return;
    loadMore();
}

void HLPagedList::requestNextPage() {
    platform::LoadMoreFooter *footer = this->footer();
    if (replacing_ || loadingMore_) {
        // A replacing load holds the footer back until its own reply.
        if (footer && replacing_) footer->endLoading();
        return;
    }
    loadingMore_ = true;
    setPreloading(true);
    send({nextPage_, true, {}, generation_});
}

void HLPagedList::send(const Page &page) {
    Page sent = page;
    // The list's parameters are copied first, so a page key among them is overwritten. With page
    // key "current" and page 3, the params hold current = "3".
    sent.params = parameters;
    sent.params.insert(settings_.pageKey, QString::number(page.number));
    if (!settings_.sizeKey.isEmpty())
        sent.params.insert(settings_.sizeKey, QString::number(settings_.pageSize));
    sent.size = settings_.pageSize;
    // Finished tasks are dropped, so the list does not grow with each request.
    running_.removeIf([](const platform::net::TaskPtr &task) { return task->isFinished(); });
    if (platform::net::TaskPtr task = fetch_(sent)) running_.append(task);
}

void HLPagedList::cancelRunning() {
    const QList<platform::net::TaskPtr> running = std::exchange(running_, {});
    for (const platform::net::TaskPtr &task : running)
        if (!task->isFinished()) task->cancel();
}

void HLPagedList::arrived(const Page &page, const std::function<qsizetype()> &take, qsizetype fullPage) {
    // A stale page or a destroyed table skips even take(), so rows of an older generation never
    // enter the list.
    if (!isCurrent(page) || !table_) return;
    const qsizetype rows = take();
    table_->reloadData();
    const qsizetype full = fullPage < 0 ? settings_.pageSize : fullPage;
    // With page size 20, 20 rows mean more (nextPage_ becomes number + 1), while 19 rows are the
    // last page and hide the footer. An empty page never means more, even when fullPage is 0.
    const bool more = settings_.footer != Footer::None && rows > 0 && rows >= full;
    if (more) nextPage_ = page.number + 1;
    // end runs first so the footer stops loading before showFooter shows or hides it.
    end(page);
    showFooter(more);
    // Rows, or no empty title, remove any cover, including the loading one.
    if (rowCount() > 0 || settings_.emptyTitle.isEmpty()) {
        vq_removePlaceholderView(cover());
        return;
    }
    sizeCover();
    vq_showPlaceholderViewWithType(cover(), kEmptyType, settings_.emptyTitle, settings_.emptyInsets, {});
    // An empty list with a pull-to-refresh header can still be pulled.
    if (cover() == table_.data() && table_->refreshHeader()) table_->setScrollEnabled(true);
}

void HLPagedList::failed(const Page &page, const QString &message) {
    if (!isCurrent(page) || !table_) return;
    end(page);
    showFailure(page, message, settings_.failureType);
}

void HLPagedList::failed(const Page &page, const platform::net::Error &error) {
    if (!isCurrent(page) || !table_) return;
    end(page);
    // A replaced request never gets here; one cancelled by anyone else ends quietly.
    if (!error.cancelled) showFailure(page, OVReqCall::kTimeoutMessage, settings_.failureType);
}

void HLPagedList::end(const Page &page) {
    setPreloading(false);
    // Only the kind of load that ended clears its flag: a load-more ends the footer, a replacing
    // load ends the refresh header.
    if (page.isAdd) {
        loadingMore_ = false;
        if (platform::LoadMoreFooter *footer = this->footer()) footer->endLoading();
    } else {
        finishReplacing();
    }
}

void HLPagedList::finishReplacing() {
    replacing_ = false;
    if (table_ && table_->refreshHeader()) table_->refreshHeader()->endRefreshing();
}

void HLPagedList::showFailure(const Page &page, const QString &message, qint64 type) {
    // nextPage_ and the visible footer are unchanged, so the next pull asks for the same page.
    if (page.isAdd) {
        // The footer stays for the same page again.
        if (settings_.toastsLoadMoreFailure && screen_) hl_showError(screen_->view(), message);
        return;
    }
    // The rows of the list that was replaced stay, but their next page would no longer match them.
    showFooter(false);
    if (settings_.failure == Failure::Toast && screen_) {
        hl_showError(screen_->view(), message);
        // With rows, the toast is enough; an empty list falls through to the retrying cover.
        if (rowCount() > 0) return;
    }
    sizeCover();
    // The tap removes the cover and reloads, which canReload may still refuse.
    vq_showPlaceholderViewWithType(cover(), type, message, platform::guard(this, [this] {
                                       vq_removePlaceholderView(cover());
                                       reload();
                                   }));
}

void HLPagedList::showFooter(bool more) {
    if (platform::LoadMoreFooter *footer = this->footer()) {
        // Loading ends before the footer hides, so no spinner is left running on a hidden footer.
        if (!more) footer->endLoading();
        footer->setHidden(!more);
    }
}

void HLPagedList::setPreloading(bool preloading) {
    if (screen_) setIsScrollPreloading(screen_, preloading);
}

HLPagedList::FooterState HLPagedList::footerState() const {
    const platform::LoadMoreFooter *footer = this->footer();
    if (!footer || footer->isHidden()) return FooterState::Hidden;
    return footer->isLoading() ? FooterState::Loading : FooterState::Idle;
}

platform::TableView *HLPagedList::table() const {
    return table_;
}

platform::LoadMoreFooter *HLPagedList::footer() const {
    return table_ ? table_->loadMoreFooter() : nullptr;
}

int HLPagedList::rowCount() const {
    // Only section 0 is counted.
    return table_ && table_->dataSource.numberOfRows ? table_->dataSource.numberOfRows(table_, 0) : 0;
}

platform::View *HLPagedList::cover() const {
    return settings_.cover ? settings_.cover : table_.data();
}

// A screen not laid out yet gets the height below the navigation bar and the bottom area, less 70 points.
void HLPagedList::sizeCover() {
    platform::View *view = cover();
    // Only when enabled and when the cover has no height yet (under 1 point).
    if (!settings_.sizesCoverBeforeLayout || !view || view->bounds().height() >= 1) return;
    const QSizeF screen = platform::DeviceInfo::screenSize();
    platform::Window *window = platform::Window::keyWindow();
    const bool safeBottom = window && window->safeAreaInsets().bottom() > 0;
    // For example, an 812-point screen with a bottom safe area gives 812 − 88 − 34 − 70 = 620, and
    // a 667-point one without gives 667 − 64 − 70 = 533.
    const double height = screen.height() - (safeBottom ? 88 : 64) - (safeBottom ? 34 : 0) - 70;
    view->setFrame(QRectF(view->frame().topLeft(), QSizeF(screen.width(), height)));
}
