#pragma once

#include <memory>

namespace platform::net {

class TaskRunner;

// The handle of one running request. The request ends exactly once: by its success block, or by its failure
// block (a cancel included). Safe to cancel from any thread; the failure block still runs on the main thread,
// never inside cancel() itself.
class Task {
public:
    ~Task();
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    void cancel();
    bool isFinished() const;

private:
    friend class Session;
    friend class TaskRunner;
    Task();

    struct State;
    std::shared_ptr<State> d;  // shared with the runner that carries the request on the main thread
};

using TaskPtr = std::shared_ptr<Task>;

}  // namespace platform::net
