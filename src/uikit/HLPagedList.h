#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

namespace platform {
class TableView;
class ViewController;
}  // namespace platform

// The paging state of one list screen: its request parameters with the "current" page key, the
// load-more footer (added once while pages come back full), the preloading flag and a generation
// token. Every load that replaces the list (first load, refresh, search, retry) starts a new
// generation, so a reply to an older one can no longer touch the rows.
class HLPagedList : public QObject {
    Q_OBJECT
public:
    using Load = std::function<void(bool isAdd)>;

    // `load` runs the screen's request; the footer's action calls it with isAdd true.
    HLPagedList(platform::ViewController *screen, platform::TableView *table, Load load);

    QVariantMap mParamers;

    // The generation a load belongs to; a load that replaces the list opens a new one.
    quint64 begin(bool isAdd);
    bool isCurrent(quint64 generation) const { return generation == generation_; }

    // "current" back to "1" and a replacing load (pull to refresh, retry).
    void reloadFirstPage();
    // Ends both refreshes; a full page advances "current" and adds the footer once, else the footer goes.
    void isShowTableViewFooterView(bool more);
    void endRefreshing();
    // The load is over: a preloading load-more may start again.
    void clearPreloading();
    // The user has scrolled near the end: runs the footer's action once, when there is a footer.
    void didMatchPreLoadingState();

private:
    QPointer<platform::ViewController> screen_;
    QPointer<platform::TableView> table_;
    Load load_;
    quint64 generation_ = 0;
};
