#pragma once

#include <QString>

namespace platform {

// The application's private folders. $ORVO_HOME moves the whole home (tests use a temporary one);
// each folder is created on first use. All of it is the owner's alone: folders 0700, and from the first
// use on, every file the process creates 0600.
struct AppHome {
    // Why the home cannot be used, empty when it is the person's: each of its folders must be theirs and
    // open to no other user's writes (read rights left to others are taken back). Made where missing. The
    // application refuses to start on any other answer.
    static QString refusal();

    static QString root();
    static QString documents();
    static QString caches();       // Library/Caches
    static QString preferences();  // Library/Preferences
    static QString library();      // Library
    static QString tmp();
};

}  // namespace platform
