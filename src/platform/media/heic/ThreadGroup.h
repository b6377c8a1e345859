#pragma once

#include <sys/types.h>
#include <memory>
#include <string>

namespace platform::media::heic {

// A control group of the kernel's pids controller for one decoder, where the system offers the app one: the
// kernel refuses the decoder any thread past its bound, whatever it starts between two of the app's counts,
// and what the decoder started ends with it. Made inside the app's own group of that controller, named as
// the app's (kNamePrefix, the app's pid, the decoder's), and removed once the decoder is reaped. Where the
// system offers none (no pids controller, or the app's group not its user's to write, as for an app run by
// a user whose system delegates it no group), the app's counts alone hold a decoder's threads
// (HeicProcess.h).
class ThreadGroup {
public:
    static constexpr const char *kNamePrefix = "orvo-heic-decoder.";

    // `pid`, which has run nothing handed to it yet, moved into a group of its own that holds `most`
    // threads; null, with `why`, where the system offers none. Empty groups of this kind that an app no
    // longer running left behind are removed first.
    static std::unique_ptr<ThreadGroup> hold(pid_t pid, int most, std::string &why);
    // Whatever still runs in it ended and the group removed: its decoder must have been reaped.
    ~ThreadGroup();
    ThreadGroup(const ThreadGroup &) = delete;
    ThreadGroup &operator=(const ThreadGroup &) = delete;

    // Whether the kernel refused the decoder a thread: it tried to run more than the group holds.
    bool refusedAThread() const;
    // Its folder, in the controller's file system.
    const std::string &path() const { return path_; }

private:
    explicit ThreadGroup(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

}  // namespace platform::media::heic
