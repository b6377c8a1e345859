#pragma once

#include <sys/types.h>
#include <string>

namespace orvotest {

// A process held in a group of the kernel's freezer controller (its own hierarchy, as the first version of
// control groups mounts it) that the test makes: frozen, and killed, it does not end until it is thawed,
// so that whoever ends and reaps it waits meanwhile. Thawed and its group removed when this goes.
class FrozenProcess {
public:
    explicit FrozenProcess(pid_t pid);
    ~FrozenProcess();
    FrozenProcess(const FrozenProcess &) = delete;
    FrozenProcess &operator=(const FrozenProcess &) = delete;

    // Why it is not held, empty once it is frozen.
    const std::string &whyNot() const { return whyNot_; }
    void thaw();

private:
    std::string mount_, group_;
    std::string whyNot_;
};

}  // namespace orvotest
