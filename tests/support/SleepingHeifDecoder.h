#pragma once

#include "platform/media/HeifDecoder.h"
#include "support/ProcessStates.h"

#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <condition_variable>
#include <mutex>

namespace orvotest {

// Stands in for the HEIF decoder while it lives: each decode sleeps until the test lets it go (then it gives
// a green 4 x 3 picture) or the app ends (quit(): it ends without its picture once the thread that quit
// waits, and nothing asked later is decoded), however long that takes. Its pictures claim `claimed` in their
// boxes, so that their shares of the decode budget are what the test wants. It notes the bytes of each
// decode it starts, in turn.
class SleepingHeifDecoder : public platform::media::HeifDecoder {
public:
    explicit SleepingHeifDecoder(QSize claimed = {4, 3}) : claimed_(claimed) { setShared(this); }
    ~SleepingHeifDecoder() override {
        quit();
        setShared(nullptr);
        // The decodes winding down still use it.
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return asleep_ == 0; });
    }
    SleepingHeifDecoder(const SleepingHeifDecoder &) = delete;
    SleepingHeifDecoder &operator=(const SleepingHeifDecoder &) = delete;

    // Bytes that start as a HEIC file does, with `name` after, for telling the decodes apart.
    static QByteArray heic(const QByteArray &name = {}) {
        return QByteArray(
                   "\0\0\0\x18"
                   "ftypheic\0\0\0\0"
                   "mif1heic",
                   24) +
               name;
    }
    // The name heic() put after the bytes.
    static QByteArray nameOf(const QByteArray &bytes) { return bytes.mid(24); }

    QSize pixelSize(QIODevice &) const override { return claimed_; }
    QImage decode(const QByteArray &data, QSize, QSize) const override {
        std::unique_lock lock(mutex_);
        if (quit_) return {};
        started_.append(nameOf(data));
        ++asleep_;
        woken_.notify_all();
        woken_.wait(lock, [this] { return quit_ || letGo_ > 0; });
        if (quit_) {
            // Ended as a decoder process is, which the app waits for (it is killed and reaped): this one
            // winds down only once the thread that quit waits, so that a loader that does not wait for its
            // decodes at the end is seen to leave it running.
            const pid_t quitter = quitter_;
            lock.unlock();
            while (!waits(quitter)) {
                const timespec look{0, 100 * 1000};
                ::nanosleep(&look, nullptr);
            }
            lock.lock();
            --asleep_;
            ++endedByQuit_;
            woken_.notify_all();
            return {};
        }
        --asleep_;
        --letGo_;
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
        return picture;
    }
    void quit() override {
        const std::lock_guard lock(mutex_);
        if (!quit_) quitter_ = pid_t(::gettid());
        quit_ = true;
        woken_.notify_all();
    }

    // Lets `count` decodes end with their picture: those asleep first, then the next ones at once.
    void letGo(int count = 1 << 20) {
        const std::lock_guard lock(mutex_);
        letGo_ += count;
        woken_.notify_all();
    }
    QList<QByteArray> started() const {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    int asleep() const {
        const std::lock_guard lock(mutex_);
        return asleep_;
    }
    int endedByQuit() const {
        const std::lock_guard lock(mutex_);
        return endedByQuit_;
    }
    bool hasQuit() const {
        const std::lock_guard lock(mutex_);
        return quit_;
    }

private:
    // Whether thread `task` waits (asleep or on the kernel), or is gone.
    static bool waits(pid_t task) {
        const char state = stateOf(0, task);
        return state == 0 || state == 'S' || state == 'D';
    }

    const QSize claimed_;
    mutable std::mutex mutex_;
    mutable std::condition_variable woken_;
    mutable QList<QByteArray> started_;
    mutable int asleep_ = 0, letGo_ = 0, endedByQuit_ = 0;
    bool quit_ = false;
    pid_t quitter_ = 0;  // the thread that quit first
};

}  // namespace orvotest
