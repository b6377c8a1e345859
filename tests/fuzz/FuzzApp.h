#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

namespace orvofuzz {

// libFuzzer brings its own main: the first input makes the application object that posted events and
// timers need (a QApplication where the target makes views). The mutation driver has made one already.
template <typename Application = QCoreApplication>
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static Application app(argc, argv);
}

// The app's files go to a folder of the process's own, made once.
inline void useTemporaryHome() {
    static QTemporaryDir home;
    static const bool set = qputenv("ORVO_HOME", home.path().toUtf8());
    (void)set;
}

}  // namespace orvofuzz
