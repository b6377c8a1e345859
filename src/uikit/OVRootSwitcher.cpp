#include "uikit/OVRootSwitcher.h"

#include "platform/foundation/SequenceChecker.h"

namespace {

struct Handlers {
    platform::SequenceChecker sequence;
    OVRootSwitcher::Handler showLoginRoot;
    OVRootSwitcher::Handler showHomeRoot;
};

Handlers &handlers() {
    static Handlers shared;
    shared.sequence.check();
    return shared;
}

// A copy runs, so a handler that registers anew while it runs cannot pull itself from under its own call.
void run(OVRootSwitcher::Handler handler) {
    if (handler) handler();
}

}  // namespace

void OVRootSwitcher::setHandlers(Handler showLoginRoot, Handler showHomeRoot) {
    Handlers &slot = handlers();
    slot.showLoginRoot = std::move(showLoginRoot);
    slot.showHomeRoot = std::move(showHomeRoot);
}

void OVRootSwitcher::showLoginRoot() {
    run(handlers().showLoginRoot);
}

void OVRootSwitcher::showHomeRoot() {
    run(handlers().showHomeRoot);
}
