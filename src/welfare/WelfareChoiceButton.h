#pragma once

#include <QString>

namespace platform {
class Button;
class View;
}  // namespace platform

// A choice of the form's order-type and payout rows: a round mark before a black title, the mark
// filled while the button is selected.
platform::Button *makeWelfareChoiceButton(const QString &title, platform::View *parent);
