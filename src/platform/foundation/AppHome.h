#pragma once

#include <QString>

namespace platform {

// The application's private folders. $ORVO_HOME moves the whole home (tests use a temporary one);
// each folder is created on first use.
struct AppHome {
    static QString root();
    static QString documents();
    static QString caches();       // Library/Caches
    static QString preferences();  // Library/Preferences
    static QString library();      // Library
    static QString tmp();
};

}  // namespace platform
