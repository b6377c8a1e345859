#pragma once

#include <QCoreApplication>

namespace orvofuzz {

// libFuzzer brings its own main: the first input makes the application object that posted events and
// timers need. The mutation driver has made one already.
inline void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

}  // namespace orvofuzz
