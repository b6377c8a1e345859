/*
 * Recorders chain newest first through previous_ and the file-wide pointer. record() files each
 * attempt with the newest one, the trimmed number when dialled or the untouched text when refused,
 * and drops it when none lives.
 */
#include "platform/system/PhoneCallRecorder.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::system {

namespace {

PhoneCallRecorder *current = nullptr;

}  // namespace

PhoneCallRecorder::PhoneCallRecorder() : previous_(current) {
    checkMainSequence();
    current = this;
}

PhoneCallRecorder::~PhoneCallRecorder() {
    checkMainSequence();
    current = previous_;
}

void PhoneCallRecorder::record(const QString &given, const std::optional<QString> &dialled) {
    checkMainSequence();
    if (!current) return;
    if (dialled)
        current->dialled_.append(*dialled);
    else
        current->refused_.append(given);
}

}  // namespace platform::system
