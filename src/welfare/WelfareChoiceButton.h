#pragma once

#include <QString>

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

// A choice of the form's order-type and payout rows: a round mark before a black title, the mark
// filled while the button is selected.
platform::Button *makeWelfareChoiceButton(const QString &title, platform::View *parent);

// The two-line title at the left of a choice row, its bottom `bottomInset` above the row's bottom.
platform::Label *makeWelfareChoiceTitle(const QString &title, platform::View *content, double bottomInset,
                                        double width = 66);
