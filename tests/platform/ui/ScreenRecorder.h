#pragma once

#include "platform/ui/ViewController.h"

#include <QStringList>

namespace orvotest {

// A screen that writes down its appearance callbacks, to check their order and balance.
class RecordingScreen : public platform::ViewController {
    Q_OBJECT
public:
    explicit RecordingScreen(const QString &name, QStringList *log) : name_(name), log_(log) {
        setTitle(name);
    }

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char *what) { log_->append(name_ + QLatin1Char(' ') + QLatin1String(what)); }

    QString name_;
    QStringList *log_;
};

}  // namespace orvotest
