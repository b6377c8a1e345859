#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

class QWebEnginePage;

namespace platform {
class WebView;
}

namespace orvotest {

// Lets the web engine run in tests (offscreen, as root, without a GPU). Call before the first web view
// of the process; later calls do nothing.
void prepareWebEngine();

// How long a load may go without any sign from the engine (a start, a step of its progress, an end)
// before a test takes it for stuck. The first page of a process starts the engine, which gives no sign for
// most of a minute on a loaded machine.
inline constexpr int kLoadStallMs = 180000;

// The page's loads as the engine reports them, from the moment the watch is made: a load still moving is
// waited for however slow the machine is, and one that fails ends the wait at once.
class LoadWatch {
public:
    explicit LoadWatch(platform::WebView *view);
    LoadWatch(const LoadWatch &) = delete;
    LoadWatch &operator=(const LoadWatch &) = delete;

    // Waits until the first load that ended since the watch was made has ended: whether it succeeded.
    // False too once the engine has given no sign for `stallMs`, or when the page is gone.
    bool ended(int stallMs = kLoadStallMs);

private:
    QPointer<QWebEnginePage> page_;
    QObject signs_;  // the watch's connections, cut when it goes
    std::optional<bool> succeeded_;
};

// Loads url and follows the load until it ends (see LoadWatch); returns whether it succeeded.
bool loadAndWait(platform::WebView *view, const QUrl &url, int stallMs = kLoadStallMs);
// Runs script in the page's own script world and returns its value (invalid after the time-out).
QVariant evaluate(platform::WebView *view, const QString &script, int timeoutMs = 10000);
// Waits until the expression is true in the page.
bool waitForScript(platform::WebView *view, const QString &expression, int timeoutMs = 30000);

}  // namespace orvotest
