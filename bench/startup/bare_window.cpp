// The yardstick of bench/startup.py: a plain Qt Widgets window with one label that reports its first
// painted frame the way the application does (see platform/application/FirstFrameProbe) and quits.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <chrono>
#include <cstdio>

namespace {

class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (seen_ || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        seen_ = true;
        QMetaObject::invokeMethod(
            this,
            [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-frame %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                QApplication::quit();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    FirstFrame probe;
    app.installEventFilter(&probe);
    QLabel label(QStringLiteral("Hello"));
    label.resize(375, 812);
    label.show();
    return app.exec();
}
