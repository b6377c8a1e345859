#pragma once

#include "platform/net/Task.h"

#include <QObject>
#include <memory>
#include <vector>

namespace platform::net {

// Ties the requests a screen starts to the screen's life, as guard() ties its blocks: a screen (or a part
// of one) holds one as a member, made with itself as the owner, and passes each request it starts
// through own(). When the owner's screen leaves (Leave.h), or the holder goes, the owner cancels those
// still running, so they give up their connection and their work; a request owned after that is
// cancelled at once. Cancelled requests end silently. Main thread only.
class RequestOwner {
public:
    // Ends only with its holder.
    RequestOwner() = default;
    // Also ends when `owner` leaves.
    explicit RequestOwner(QObject *owner);
    ~RequestOwner();
    RequestOwner(const RequestOwner &) = delete;
    RequestOwner &operator=(const RequestOwner &) = delete;

    // Holds the request (a null one is let through) and hands it back, for a screen that also keeps it.
    TaskPtr own(TaskPtr task);
    // Cancels every request still running.
    void cancelAll();
    // Requests held that are still running.
    int runningCount() const;

private:
    std::vector<std::weak_ptr<Task>> tasks_;
    QObject *owner_ = nullptr;
    // Drops the watch on the owner's leave with this holder.
    std::unique_ptr<QObject> leaveWatch_;
};

}  // namespace platform::net
