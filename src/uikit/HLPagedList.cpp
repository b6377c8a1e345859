#include "uikit/HLPagedList.h"

#include "platform/foundation/Guard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uikit/UIViewController+PreLoading.h"

using namespace Qt::StringLiterals;

HLPagedList::HLPagedList(platform::ViewController *screen, platform::TableView *table, Load load)
    : QObject(screen), screen_(screen), table_(table), load_(std::move(load)) {}

quint64 HLPagedList::begin(bool isAdd) {
    if (!isAdd) ++generation_;
    return generation_;
}

void HLPagedList::reloadFirstPage() {
    mParamers.insert(u"current"_s, u"1"_s);
    load_(false);
}

void HLPagedList::isShowTableViewFooterView(bool more) {
    endRefreshing();
    if (!table_) return;
    if (!more) {
        table_->setLoadMoreFooter(nullptr);
        return;
    }
    const qlonglong page = mParamers.value(u"current"_s).toString().toLongLong();
    mParamers.insert(u"current"_s, QString::number(page + 1));
    if (!table_->loadMoreFooter())
        table_->setLoadMoreFooter(
            new platform::LoadMoreFooter(platform::guard(this, [this] { load_(true); })));
}

void HLPagedList::endRefreshing() {
    if (!table_) return;
    if (platform::RefreshHeader *header = table_->refreshHeader()) header->endRefreshing();
    if (platform::LoadMoreFooter *footer = table_->loadMoreFooter()) footer->endLoading();
}

void HLPagedList::clearPreloading() {
    if (screen_) setIsScrollPreloading(screen_, false);
}

void HLPagedList::didMatchPreLoadingState() {
    if (!screen_ || !table_ || isScrollPreloading(screen_)) return;
    platform::LoadMoreFooter *footer = table_->loadMoreFooter();
    if (!footer || footer->isLoading()) return;
    setIsScrollPreloading(screen_, true);
    footer->beginLoading();
    if (!footer->isLoading()) setIsScrollPreloading(screen_, false);  // a hidden footer loads nothing
}
