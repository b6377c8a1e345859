#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>

// One open request of the request channel.
struct HLUdpNetworkTask {
    // state 0 success or 3 failure; code the server's, or -1 local or transport failure, -2 unreadable
    // reply; message the server's "msg" or a local text; data the server's "data" (undefined when none).
    using CompletionHandler =
        std::function<void(int state, int code, const QString &message, const QJsonValue &data)>;

    int reqGuid = 0;
    CompletionHandler completionHandler;
};
