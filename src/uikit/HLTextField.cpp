/*
 * A text field that filters every proposed change by its type code: 0 plain, 1 digits, 2 letters
 * and digits with secure entry, 3 price. The delegate call to textFieldShouldChangeCharacters
 * sends each insertion through the character, refused-text and length checks, or through the price
 * rules. The event filter on the editor swallows cut, copy, paste and select-all shortcuts for
 * every type except 0, matching canPerformAction. Begin, end, return and change events are
 * forwarded to hlDelegate.
 */
#include "uikit/HLTextField.h"

#include "platform/foundation/Json.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

HLTextField::HLTextField(QWidget *parent) : platform::TextField(parent) {
    setupConfig();
}

// The frame is set after the base is built with its parent. The setup is the same as in the other
// constructor.
HLTextField::HLTextField(const QRectF &frame, QWidget *parent) : platform::TextField(parent) {
    setFrame(frame);
    setupConfig();
}

void HLTextField::setupConfig() {
    setDelegate(this);
    connect(this, &platform::TextField::editingChanged, this, &HLTextField::textFieldTextChange);
    // The filter goes on the inner editor because key shortcuts reach the editor, not this
    // wrapper.
    editor()->installEventFilter(this);
}

void HLTextField::setTextFieldType(qint64 type) {
    textFieldType_ = type;
    if (type == 3) {
        setKeyboardType(platform::KeyboardType::DecimalPad);
    } else if (type == 2) {
        setSecureTextEntry(true);
    } else if (type == 1) {
        setKeyboardType(platform::KeyboardType::NumberPad);
    } else {
        setKeyboardType(platform::KeyboardType::Default);
    }
    // Only type 0 keeps the context menu, so a paste cannot come in through the menu on the
    // filtered types either.
    editor()->setContextMenuPolicy(type == 0 ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

bool HLTextField::matchString(const QString &text, qint64 stringType) {
    QString pattern;
    switch (stringType) {
        case 0:
            pattern = QStringLiteral("^[0-9]*$");
            break;
        case 1:
            pattern = QStringLiteral("^[A-Za-z]+$");
            break;
        case 2:
            pattern = QStringLiteral("^[a-zA-Z0-9]*");
            break;
        case 3:
            pattern = QStringLiteral("^[一-龥]{0,}$");
            break;
        default:
            break;
    }
    // anchoredPattern makes every case a whole-text test, so case 2 also needs the whole text to
    // be letters and digits.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool HLTextField::isPriceText(const QString &string) {
    // Only ASCII digits and '.' pass. Several points still pass here and are counted later.
    return std::all_of(string.begin(), string.end(),
                       [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

bool HLTextField::isExistString(const QString &text, const QStringList &textList) {
    // Empty entries never match, so an empty text is never reported as present.
    return std::any_of(textList.begin(), textList.end(),
                       [&](const QString &item) { return !item.isEmpty() && item == text; });
}

bool HLTextField::isMatchLimitWithText(const QString &text, platform::TextRange range,
                                       const QString &string) {
    // For types other than 3 this checks the length after the edit: the current size, minus the
    // replaced span, plus the inserted size, against maxLength. Type 3 instead compares the number
    // the edit would produce with maxPrice, and tells the delegate when that number is over the
    // limit.
    if (textFieldType_ != 3) return quint64(text.size() - range.length + string.size()) <= quint64(maxLength);
    const QString result = QString(text).replace(range.location, range.length, string);
    if (platform::doubleValue(result) <= maxPrice) return true;
    if (HLTextFieldDelegate *d = hlDelegate()) d->hl_textFieldDidMatchMaxPrice(maxPrice);
    return false;
}

bool HLTextField::holdsRefused(const QString &string) const {
    return std::any_of(canotInputCharacters.begin(), canotInputCharacters.end(),
                       [&](const QString &item) { return !item.isEmpty() && string.contains(item); });
}

// Every character passes the kind's test or stands in an allowed entry, so a paste or a commit of
// several characters is judged whole, not by its first one.
bool HLTextField::passesCharacters(const QString &string, qint64 kind) const {
    qsizetype at = 0;
    // At each position the longest allowed entry that starts there is taken whole; otherwise one
    // character is tested. For example, with allowed "-" and digits only, "12-3" passes, but "12a"
    // fails at "a".
    while (at < string.size()) {
        qsizetype allowed = 0;
        for (const QString &item : canInputCharacters)
            if (!item.isEmpty() && string.sliced(at).startsWith(item))
                allowed = std::max(allowed, item.size());
        if (allowed == 0) {
            // A surrogate pair is tested as one character, so an emoji is not split into halves.
            allowed = string.at(at).isHighSurrogate() && at + 1 < string.size() ? 2 : 1;
            if (!matchString(string.sliced(at, allowed), kind)) return false;
        }
        at += allowed;
    }
    return true;
}

bool HLTextField::shouldChangePrice(platform::TextRange range, const QString &string) {
    if (!isPriceText(string)) return false;
    // Composing text is accepted after the character check; the length and price checks wait for
    // the commit.
    if (hasMarkedText()) return true;
    const QString current = text();
    // What the field writes first: "0" ahead of a leading point ("." gives "0."), and "0." after a
    // lone zero, so that a digit lands behind the point (0 -> 0.5).
    QString lead;
    if (current.isEmpty() && string.front() == u'.') {
        lead = QStringLiteral("0");
    } else if (current == QStringLiteral("0") && string.front() != u'.') {
        lead = QStringLiteral("0.");
    }
    const platform::TextRange replaced = lead.isEmpty() ? range : platform::TextRange{0, current.size()};
    const QString result = QString(current).replace(replaced.location, replaced.length, lead + string);
    // For example, "1.5" plus "." would hold two points and is refused.
    if (result.count(u'.') > 1) return false;
    const auto decimals = [](const QString &price) {
        const qsizetype point = price.indexOf(u'.');
        return point < 0 ? 0 : price.size() - point - 1;
    };
    // More than two decimals is refused only when the edit adds decimals. A text that already had
    // more (for example one set by the program) can still be edited as long as the edit does not
    // add decimals.
    if (decimals(result) > 2 && decimals(result) > decimals(current)) return false;
    if (!isMatchLimitWithText(current, replaced, lead + string)) return false;
    // When a lead is needed, the field writes it itself before accepting the change.
    if (!lead.isEmpty()) setText(lead);
    return true;
}

bool HLTextField::textFieldShouldChangeCharacters(platform::TextField *, platform::TextRange range,
                                                  const QString &string) {
    // An empty replacement is a deletion and always passes, without any checks.
    if (string.isEmpty()) return true;
    // Composing text is not text yet: its characters are judged now, the length once it is committed.
    const auto withinLimit = [&] { return hasMarkedText() || isMatchLimitWithText(text(), range, string); };
    switch (textFieldType_) {
        case 3:
            return shouldChangePrice(range, string);
        case 1:
        case 2:
            // Type 1 is tested by matchString's digit pattern and type 2 by its letters-and-digits
            // pattern.
            return passesCharacters(string, textFieldType_ == 1 ? 0 : 2) && !holdsRefused(string) &&
                   withinLimit();
        default:
            return !holdsRefused(string) && withinLimit();
    }
}

bool HLTextField::canPerformAction(EditAction) const {
    return textFieldType_ == 0;
}

void HLTextField::textFieldDidBeginEditing(platform::TextField *) {
    if (HLTextFieldDelegate *d = hlDelegate()) d->hl_textFieldDidBeginEditing(this);
}

void HLTextField::textFieldDidEndEditing(platform::TextField *) {
    if (HLTextFieldDelegate *d = hlDelegate()) d->hl_textFieldDidEndEditing(this);
}

bool HLTextField::textFieldShouldReturn(platform::TextField *) {
    HLTextFieldDelegate *d = hlDelegate();
    return d ? d->hl_textFieldShouldReturn(this) : true;
}

void HLTextField::textFieldTextChange() {
    if (HLTextFieldDelegate *d = hlDelegate()) d->hl_textFieldTextChange(this);
}

bool HLTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const std::pair<QKeySequence::StandardKey, EditAction> actions[] = {
            {QKeySequence::Cut, EditAction::Cut},
            {QKeySequence::Copy, EditAction::Copy},
            {QKeySequence::Paste, EditAction::Paste},
            {QKeySequence::SelectAll, EditAction::SelectAll}};
        for (const auto &[sequence, action] : actions) {
            // An accepted ShortcutOverride is consumed here, so the shortcut never reaches the
            // editor or the window. Other keys go on to the base filter.
            if (key->matches(sequence) && !canPerformAction(action)) {
                event->accept();
                return true;
            }
        }
    }
    return platform::TextField::eventFilter(watched, event);
}
