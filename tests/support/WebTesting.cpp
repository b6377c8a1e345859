#include "support/WebTesting.h"

#include "platform/web/WebView.h"
#include "support/AddressSanitizer.h"
#include "support/EventLoop.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>

namespace orvotest {

void prepareWebEngine() {
    // The engine refuses to start as root with its sandbox, and this machine has no GPU.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--disable-gpu --no-sandbox --disable-background-networking --disable-component-update");
    }
}

LoadWatch::LoadWatch(platform::WebView *view) : page_(view->page()) {
    QObject::connect(page_, &QWebEnginePage::loadFinished, &signs_, [this](bool ok) {
        if (!succeeded_) succeeded_ = ok;
    });
}

bool LoadWatch::ended(int stallMs) {
    if (succeeded_ || !page_) return succeeded_.value_or(false);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto moved = [&stall, stallMs] { stall.start(stallMs); };
    QObject::connect(page_, &QWebEnginePage::loadStarted, &loop, moved);
    QObject::connect(page_, &QWebEnginePage::loadProgress, &loop, moved);
    QObject::connect(page_, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    QObject::connect(page_, &QObject::destroyed, &loop, &QEventLoop::quit);
    stall.start(stallMs);
    loop.exec();
    return succeeded_.value_or(false);
}

bool loadAndWait(platform::WebView *view, const QUrl &url, int stallMs) {
    LoadWatch load(view);
    view->load(url);
    return load.ended(stallMs);
}

QVariant evaluate(platform::WebView *view, const QString &script, int timeoutMs) {
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    waitUntil([&] { return result->has_value(); }, timeoutMs);
    return result->value_or(QVariant());
}

bool waitForScript(platform::WebView *view, const QString &expression, int timeoutMs) {
    return waitUntil([&] { return evaluate(view, expression, timeoutMs).toBool(); }, timeoutMs);
}

}  // namespace orvotest

#ifdef ORVO_ASAN
// Only binaries that drive the web engine link this file. The engine's prebuilt library frees some of its
// objects with a smaller size than it allocated them with, and keeps process-long objects (its own, udev's
// and fontconfig's) past exit; neither is ours to fix, and both would hide real reports of our own code.
extern "C" const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libfontconfig.so\n";
}
#endif
