/*
 * Checks reply content types against the session's list and starts each request by building a
 * TaskRunner on the main thread, handing back the Task at once.
 */
#include "platform/net/Session.h"

#include "platform/foundation/Scheduler.h"
#include "platform/net/TaskRunner.h"

#include <QCoreApplication>

namespace platform::net {

bool Session::acceptsContentType(const QString &contentType) const {
    if (acceptableContentTypes.isEmpty()) return true;
    // Only the media type counts: "Text/HTML; charset=utf-8" becomes "text/html" before the
    // comparison.
    const QString mime = contentType.section(u';', 0, 0).trimmed().toLower();
    for (const QString &accepted : acceptableContentTypes) {
        if (accepted.endsWith(QLatin1String("/*"))) {
            if (mime.startsWith(accepted.chopped(1))) return true;
        } else if (mime == accepted) {
            return true;
        }
    }
    return false;
}

int Session::runningCount() {
    return TaskRunner::liveCount();
}

TaskPtr Session::start(Request request, SuccessBlock success, FailureBlock failure) const {
    TaskPtr task(new Task);
    auto state = task->d;
    // The session is copied into the closure, so later changes to this Session do not reach a
    // request already started.
    auto begin = [state, session = *this, request = std::move(request), success = std::move(success),
                  failure = std::move(failure)]() mutable {
        auto *runner = new TaskRunner(state, std::move(session), std::move(request), std::move(success),
                                      std::move(failure));
        // Parented to the application, so a request still running at exit is torn down with it.
        runner->setParent(QCoreApplication::instance());
        runner->begin();
    };
    if (dispatch::isMainThread()) {
        begin();
    } else {
        dispatch::mainQueue(std::move(begin));
    }
    return task;
}

}  // namespace platform::net
