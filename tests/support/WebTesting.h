#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

namespace platform {
class WebView;
}

namespace orvotest {

// Lets the web engine run in tests (offscreen, as root, without a GPU). Call before the first web view
// of the process; later calls do nothing.
void prepareWebEngine();

// Loads url and waits (real time) until the load ends; returns whether it succeeded. The first page of a
// process starts the engine, which takes most of a minute on a loaded machine.
bool loadAndWait(platform::WebView *view, const QUrl &url, int timeoutMs = 60000);
// Waits until the page's current load ends; returns whether it succeeded.
bool waitForLoad(platform::WebView *view, int timeoutMs = 60000);
// Runs script in the page's own script world and returns its value (invalid after the time-out).
QVariant evaluate(platform::WebView *view, const QString &script, int timeoutMs = 10000);
// Waits until the expression is true in the page.
bool waitForScript(platform::WebView *view, const QString &expression, int timeoutMs = 30000);

}  // namespace orvotest
