#pragma once

#include "support/EventLoop.h"

#include "platform/foundation/NotificationCenter.h"
#include "push/HLIMClientManager.h"

namespace orvotest {

// Takes the shared push channel off-line and waits for its report. A session left wanting to be on-line
// would reconnect on a real timer once the test's virtual clock is gone, to the next test's push server.
inline void signOutAndWait(HLIMClientManager &manager) {
    QObject listener;
    bool reported = false;
    for (const QString &name : {HLUserDidUDPExistSuccessNotification, HLUserDidUDPExistFailNotification})
        platform::NotificationCenter::defaultCenter().addObserver(&listener, name,
                                                                  [&](const QVariant &) { reported = true; });
    manager.logout();
    waitUntil([&] { return reported; }, 5000);
}

}  // namespace orvotest
