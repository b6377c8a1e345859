#include "platform/media/HeifDecoder.h"

#include "platform/media/heic/ProcessHeifDecoder.h"

#include <QCoreApplication>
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
    // processes end as the app does, ended and reaped by its quit (each loader's end quits it first), and
    // the kernel's parent-death signal ends those of an app that is killed.
    static HeifDecoder *const processes = [] {
        static heic::ProcessHeifDecoder *const made = new heic::ProcessHeifDecoder;
        qAddPostRoutine([] { made->quit(); });
        return made;
    }();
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
