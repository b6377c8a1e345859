#pragma once

#include "uikit/PlaceholderTextView.h"

#include <functional>

// A placeholder text view that keeps a length limit and reports every change of its text, typed,
// pasted or set by the program alike, so a row bound to it can store and measure whatever it shows.
class HLPlaceholderTextView : public PlaceholderTextView {
    Q_OBJECT
public:
    explicit HLPlaceholderTextView(QWidget *parent = nullptr);

    // Set by the program; the change handler hears it as it hears typing.
    void setText(const QString &text);

    // In UTF-16 units; 0 keeps no limit. Checked only while nothing is being composed, so a
    // half-typed pinyin syllable is never cut.
    int maxLength = 0;
    // After every change, once the text has been cut to the limit.
    std::function<void(HLPlaceholderTextView *)> textChangeHandler;
    // A change went past the limit and was cut.
    std::function<void(HLPlaceholderTextView *)> maxLengthHandler;

private:
    void textDidChange();
};
