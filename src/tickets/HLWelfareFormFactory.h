#pragma once

#include "welfare/HLWelfareItem.h"

#include <functional>

namespace platform {
class ViewController;
}

// The scan hub's way to the cash-back verification form: welfare includes tickets, so the tickets folder
// never includes a welfare screen; the welfare folder registers the factory at start-up. Main thread only.
class HLWelfareFormFactory {
public:
    // A new form for the voucher a scanned code stands for.
    using Factory = std::function<platform::ViewController *(const HLWelfareItem &voucher)>;

    static void setFactory(Factory factory);
    // Nothing while no factory is registered.
    static platform::ViewController *makeForm(const HLWelfareItem &voucher);
};
