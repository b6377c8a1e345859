#pragma once

#include "platform/media/HeifDecoder.h"
#include "support/SleepingHeifDecoder.h"

#include <QImage>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvotest {

// Stands in for the HEIF decoder while it lives: holds each picture it decodes until let go (a picture slow
// to decode), tells which thread decoded last and how many decoded at once. Its pictures claim `claimed`
// in their boxes and come as a green 4 x 3 bitmap.
class HeldHeifDecoder : public platform::media::HeifDecoder {
public:
    explicit HeldHeifDecoder(QSize claimed = {4, 3}) : claimed_(claimed) { setShared(this); }
    ~HeldHeifDecoder() override {
        release();
        setShared(nullptr);
    }
    HeldHeifDecoder(const HeldHeifDecoder &) = delete;
    HeldHeifDecoder &operator=(const HeldHeifDecoder &) = delete;

    // Bytes that start as a HEIC file does: all this decoder looks at.
    static QByteArray heic() { return SleepingHeifDecoder::heic(); }

    QSize pixelSize(QIODevice &) const override { return claimed_; }
    QImage decode(const QByteArray &, QSize, QSize) const override {
        std::unique_lock locker(mutex_);
        decodingThread = QThread::currentThread();
        started = true;
        mostAtOnce = std::max(mostAtOnce.load(), ++decoding);
        // Held a few seconds at most: a decode on the screen's thread would hold the test as well.
        released_.wait_for(locker, std::chrono::seconds(3), [this] { return letGo_; });
        --decoding;
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
        return picture;
    }
    void release() {
        const std::lock_guard locker(mutex_);
        letGo_ = true;
        released_.notify_all();
    }

    mutable std::atomic<bool> started{false};
    mutable std::atomic<QThread *> decodingThread{nullptr};
    mutable std::atomic<int> decoding{0}, mostAtOnce{0};

private:
    const QSize claimed_;
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool letGo_ = false;
};

}  // namespace orvotest
