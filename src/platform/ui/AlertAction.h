#pragma once

#include <QColor>
#include <QString>
#include <functional>

namespace platform {

// One button of an alert or sheet. The handler runs after the alert has gone.
struct AlertAction {
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };

    QString title;
    Style style = Style::Default;
    std::function<void()> handler;
    // Replaces the colour the style gives (the "titleTextColor" key of the phone's alerts).
    QColor titleTextColor{};
    bool enabled = true;
};

}  // namespace platform
