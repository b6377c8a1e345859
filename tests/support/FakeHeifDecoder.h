#pragma once

#include "platform/media/HeifDecoder.h"

#include <atomic>

namespace orvotest {

// Stands in for libheif while it lives: answers one picture for any bytes and counts what it was asked.
class FakeHeifDecoder : public platform::media::HeifDecoder {
public:
    explicit FakeHeifDecoder(QImage answer = {}) : picture(std::move(answer)) { setShared(this); }
    ~FakeHeifDecoder() override { setShared(nullptr); }
    FakeHeifDecoder(const FakeHeifDecoder &) = delete;
    FakeHeifDecoder &operator=(const FakeHeifDecoder &) = delete;

    QSize pixelSize(const QByteArray &) const override {
        ++sizes;
        return picture.size();
    }
    QImage decode(const QByteArray &) const override {
        ++decodes;
        return picture;
    }

    QImage picture;
    mutable std::atomic<int> sizes{0}, decodes{0};
};

}  // namespace orvotest
