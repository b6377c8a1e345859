#pragma once

#include "platform/net/Error.h"
#include "platform/net/Task.h"
#include "platform/ui/EdgeInsets.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace platform {
class LoadMoreFooter;
class ScrollView;
class TableView;
class View;
class ViewController;
}  // namespace platform

// The paging of one list screen. The screen says how to ask for a page (fetch) and how to take a reply's
// rows (arrived); the list keeps the page number, the pull-to-refresh header, the load-more footer,
// preloading, the placeholders and the generation:
// - a replacing load (first load, refresh, new search or choice, retry) opens a new generation; until its
//   reply no load-more starts (the footer is hidden and preloading waits) and the old rows stay;
// - a load-more belongs to the generation it started in; a reply of an older generation changes nothing
//   (rows, footer, page number, refresh state), and the request is cancelled where the screen gave a task;
// - one load-more at a time; the page number moves on once per full page taken;
// - a failed load-more leaves the page number, so pulling past the end again or tapping the footer asks
//   for the same page; a failed replacing load offers a tap that loads the first page again;
// - a cancelled request says nothing.
class HLPagedList : public QObject {
    Q_OBJECT
public:
    // How a failed replacing load shows: over the cover with a tap that retries, or as an error toast
    // (the rows stay; an empty list still gets the retrying cover).
    enum class Failure { Cover, Toast };
    // How the next page is asked for; None: one page per load, no footer.
    enum class Footer { None, Automatic, PullPastEnd };
    // When a replacing load covers the list with "正在请求，请稍后".
    enum class LoadingCover { Never, WhenEmpty, Always };
    enum class FooterState { Hidden, Idle, Loading };

    struct Settings {
        QString pageKey = QStringLiteral("current");
        int pageSize = 20;  // a page with fewer rows is the last
        // The parameter that carries the page size as text, as the page key carries the page number;
        // empty for a request that takes the size as an argument (Page::size) or sends none.
        QString sizeKey;
        Footer footer = Footer::Automatic;
        bool pullToRefresh = false;
        bool preloads = false;            // asks for the next page before the end comes into sight
        platform::View *cover = nullptr;  // where placeholders go; the table when not given
        // A cover of a screen not laid out yet is sized to the screen first, so the placeholder has room.
        bool sizesCoverBeforeLayout = false;
        LoadingCover loadingCover = LoadingCover::Never;
        QString emptyTitle;  // shown over an empty list; none when empty
        platform::EdgeInsets emptyInsets;
        Failure failure = Failure::Cover;
        qint64 failureType = 1;  // the placeholder type of a failed replacing load
        bool toastsLoadMoreFailure = false;
    };

    // One request of the list.
    struct Page {
        qint64 number = 1;
        bool isAdd = false;  // appends to the rows; else replaces them
        QVariantMap params;  // the list's parameters with the page key (and the size key) set
        quint64 generation = 0;
        int size = 0;  // the list's page size
    };

    // Sends the request of the page; returns its task when the screen has one (so a replaced request
    // can be cancelled), else nullptr.
    using Fetch = std::function<platform::net::TaskPtr(const Page &page)>;

    HLPagedList(platform::ViewController *screen, platform::TableView *table, const Settings &settings,
                Fetch fetch);

    // The parameters sent with every page besides the page key.
    QVariantMap parameters;
    // Whether a replacing load may start now; a screen that says no shows why.
    std::function<bool()> canReload;

    // A replacing load of the first page.
    void reload();
    // The next page, as a pull on the footer does; nothing while it cannot load more.
    void loadMore();
    // The user has scrolled near the end (the preloading hook).
    void didMatchPreLoadingState();

    // From the screen's reply block. A page of the current generation is taken: `take` puts its rows into
    // the screen's list and returns how many the page held; a full page has at least `fullPage` rows (the
    // list's page size when below 0), and at least one.
    void arrived(const Page &page, const std::function<qsizetype()> &take, qsizetype fullPage = -1);
    // A failure the server reported, with its message.
    void failed(const Page &page, const QString &message);
    // A failure of the request layer: cancelled ones say nothing, others read "请求超时，请稍后重试".
    void failed(const Page &page, const platform::net::Error &error);

    bool isCurrent(const Page &page) const { return page.generation == generation_; }
    bool isReplacing() const { return replacing_; }
    qint64 nextPage() const { return nextPage_; }
    FooterState footerState() const;
    platform::LoadMoreFooter *footer() const;
    platform::TableView *table() const;

private:
    void send(const Page &page);
    void requestNextPage();
    void cancelRunning();
    // The page's load is over, however it went.
    void end(const Page &page);
    void finishReplacing();
    void showFooter(bool more);
    void setPreloading(bool preloading);
    int rowCount() const;
    platform::View *cover() const;
    void sizeCover();
    void showFailure(const Page &page, const QString &message, qint64 type);

    QPointer<platform::ViewController> screen_;
    QPointer<platform::TableView> table_;
    Settings settings_;
    Fetch fetch_;
    quint64 generation_ = 0;
    qint64 nextPage_ = 1;
    bool replacing_ = false;
    bool loadingMore_ = false;
    QList<platform::net::TaskPtr> running_;
};
