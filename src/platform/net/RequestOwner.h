#pragma once

#include "platform/net/Task.h"

#include <vector>

namespace platform::net {

// Ties the requests a screen starts to the screen's life, as guard() ties its blocks: a screen holds one
// as a member and passes each request it starts through own(); when the screen goes, the owner cancels
// those still running, so they give up their connection and their work. Cancelled requests end
// silently. Main thread only.
class RequestOwner {
public:
    RequestOwner() = default;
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
};

}  // namespace platform::net
