#pragma once

#include "platform/foundation/SequenceChecker.h"

// The one slot behind a registered factory (HLScannerFactory, OVNewCustomerFormFactory): a folder below asks
// for a screen of a folder above, which fills the slot at start-up. `Owner` keeps the slots apart. Main
// thread only.
template <typename Owner, typename Factory>
Factory &registeredFactory() {
    static platform::SequenceChecker sequence;
    sequence.check();
    static Factory factory;
    return factory;
}
