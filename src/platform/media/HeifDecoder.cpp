#include "platform/media/HeifDecoder.h"

#include "platform/media/heic/ProcessHeifDecoder.h"

#include <atomic>
#include <utility>

namespace platform::media {

namespace {

// The folder library reads sizes on the visit pool while a test may swap the decoder.
std::atomic<HeifDecoder *> installed{nullptr};

thread_local HeifDecoder::Origin origin = HeifDecoder::Origin::Person;
thread_local HeifDecoder::PassingFailures *watching = nullptr;

}  // namespace

HeifDecoder &HeifDecoder::shared() {
    // Never destroyed: a decode may still run on a pool thread while the app's exit handlers run. Its
    // processes end with the app.
    static HeifDecoder *const processes = new heic::ProcessHeifDecoder;
    HeifDecoder *decoder = installed.load();
    return decoder ? *decoder : *processes;
}

void HeifDecoder::setShared(HeifDecoder *decoder) {
    installed.store(decoder);
}

HeifDecoder::Origin HeifDecoder::originOnThisThread() {
    return origin;
}

HeifDecoder::ServerPictures::ServerPictures() : before_(std::exchange(origin, Origin::Server)) {}

HeifDecoder::ServerPictures::~ServerPictures() {
    origin = before_;
}

HeifDecoder::PassingFailures::PassingFailures() : before_(std::exchange(watching, this)) {}

HeifDecoder::PassingFailures::~PassingFailures() {
    watching = before_;
}

void HeifDecoder::notePassingFailure() {
    if (watching) watching->met_ = true;
}

}  // namespace platform::media
