#pragma once

#include <QString>
#include <functional>

namespace platform {
class ViewController;
}

// The web screen's way to the scan hub, which sits above the kit: the tickets folder registers the
// factory at start-up, so the kit never includes a feature screen. Main thread only.
class HLScannerFactory {
public:
    using FinishBlock = std::function<void(const QString &text)>;
    // A new scanner titled `title` that hands a read text to `finish` before it closes.
    using Factory = std::function<platform::ViewController *(const QString &title, FinishBlock finish)>;

    static void setFactory(Factory factory);
    // Nothing while no factory is registered.
    static platform::ViewController *makeScanner(const QString &title, FinishBlock finish);
};
