#include "platform/system/PhoneCallRecorder.h"

namespace platform::system {

namespace {

PhoneCallRecorder *current = nullptr;

}  // namespace

PhoneCallRecorder::PhoneCallRecorder() : previous_(current) {
    current = this;
}

PhoneCallRecorder::~PhoneCallRecorder() {
    current = previous_;
}

void PhoneCallRecorder::record(const QString &given, const std::optional<QString> &dialled) {
    if (!current) return;
    if (dialled)
        current->dialled_.append(*dialled);
    else
        current->refused_.append(given);
}

}  // namespace platform::system
