#pragma once

#include "platform/media/HeifDecoder.h"

#include <atomic>

namespace orvotest {

// Stands in for libheif while it lives: answers one picture for any bytes and counts what it was asked.
// Not for pictures read on several threads at once.
class FakeHeifDecoder : public platform::media::HeifDecoder {
public:
    explicit FakeHeifDecoder(QImage answer = {}) : picture(std::move(answer)) { setShared(this); }
    ~FakeHeifDecoder() override { setShared(nullptr); }
    FakeHeifDecoder(const FakeHeifDecoder &) = delete;
    FakeHeifDecoder &operator=(const FakeHeifDecoder &) = delete;

    QSize pixelSize(QIODevice &) const override {
        ++sizes;
        return claimed.isValid() ? claimed : picture.size();
    }
    QImage decode(const QByteArray &, QSize fill, QSize) const override {
        ++decodes;
        lastFill = fill;
        return picture;
    }

    QImage picture;
    QSize claimed;  // a size the boxes claim, other than the picture's
    mutable QSize lastFill;
    mutable std::atomic<int> sizes{0}, decodes{0};
};

}  // namespace orvotest
