/*
 * Applies the rules to every text change, whether typed (through the textChanged connection) or
 * set by the program (setText calls the same method). The text is checked in a fixed order: a lone
 * space or line break is cleared first, then the length limit is applied, then the view redraws,
 * and finally the change handler runs.
 */
#include "uikit/HLPlaceholderTextView.h"

HLPlaceholderTextView::HLPlaceholderTextView(QWidget *parent) : PlaceholderTextView(parent) {
    connect(this, &platform::TextView::textChanged, this, &HLPlaceholderTextView::textDidChange);
}

void HLPlaceholderTextView::setText(const QString &text) {
    PlaceholderTextView::setText(text);
    textDidChange();
}

// Each later step reads text() again, so the length limit sees the text after any clearing. The
// change handler runs last, so it always sees the final, cut text.
void HLPlaceholderTextView::textDidChange() {
    const QString current = text();
    // A lone space or line break is no content.
    if (current == QStringLiteral(" ") || current == QStringLiteral("\n")) PlaceholderTextView::setText({});
    // Example with maxLength 4: pasting "abcdef" keeps "abcd" and then calls maxLengthHandler
    // before textChangeHandler.
    if (maxLength > 0 && !hasMarkedText() && text().size() > maxLength) {
        PlaceholderTextView::setText(text().left(maxLength));
        if (maxLengthHandler) maxLengthHandler(this);
    }
    update();
    if (textChangeHandler) textChangeHandler(this);
}
