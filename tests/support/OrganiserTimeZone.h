#pragma once

#include <QByteArray>
#include <ctime>

namespace orvotest {

// Dates on screen and in requests are the organiser's local time, whoever starts the binary. Call it before
// anything reads the zone.
inline void pinOrganiserTimeZone() {
    qputenv("TZ", "Asia/Shanghai");
    tzset();
}

}  // namespace orvotest
