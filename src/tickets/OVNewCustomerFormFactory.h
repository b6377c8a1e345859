#pragma once

#include <QString>
#include <functional>

namespace platform {
class ViewController;
}

// The scan hub's way to the new-customer form: customers includes tickets, so the tickets folder never
// includes a customers screen; the customers folder registers the factory at start-up. Main thread only.
class OVNewCustomerFormFactory {
public:
    // A new form that starts from the code `scanned` read for it.
    using Factory = std::function<platform::ViewController *(const QString &scanned)>;

    static void setFactory(Factory factory);
    // Nothing while no factory is registered.
    static platform::ViewController *makeForm(const QString &scanned);
};
