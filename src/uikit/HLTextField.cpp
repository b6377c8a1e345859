#include "uikit/HLTextField.h"

#include "platform/foundation/Json.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

HLTextField::HLTextField(QWidget *parent) : platform::TextField(parent) {
    setupConfig();
}

HLTextField::HLTextField(const QRectF &frame, QWidget *parent) : platform::TextField(parent) {
    setFrame(frame);
    setupConfig();
}

void HLTextField::setupConfig() {
    setDelegate(this);
    connect(this, &platform::TextField::editingChanged, this, &HLTextField::textFieldTextChange);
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
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool HLTextField::isExistString(const QString &text, const QStringList &textList) {
    return std::any_of(textList.begin(), textList.end(),
                       [&](const QString &item) { return !item.isEmpty() && item == text; });
}

bool HLTextField::isMatchLimitWithText(const QString &text, platform::TextRange range,
                                       const QString &string) {
    if (textFieldType_ != 3) return quint64(text.size()) < quint64(maxLength);
    const QString result = QString(text).replace(range.location, range.length, string);
    if (platform::doubleValue(result) <= maxPrice) return true;
    if (HLTextFieldDelegate *d = hlDelegate()) d->hl_textFieldDidMatchMaxPrice(maxPrice);
    return false;
}

bool HLTextField::shouldChangePrice(platform::TextRange range, const QString &string) {
    const QChar first = string.front();
    const qsizetype point = text().indexOf(u'.');
    if (first == u'.') {
        if (point >= 0) return false;
        if (text().isEmpty()) setText(QStringLiteral("0"));
        return true;
    }
    if (first < u'0' || first > u'9') return false;
    if (text() == QStringLiteral("0")) {
        // The digit lands behind the point: 0 -> 0.5
        setText(QStringLiteral("0."));
        return isMatchLimitWithText(text(), range, string);
    }
    if (point >= 0 && range.location - point > 2) return false;
    return isMatchLimitWithText(text(), range, string);
}

bool HLTextField::textFieldShouldChangeCharacters(platform::TextField *, platform::TextRange range,
                                                  const QString &string) {
    if (string.isEmpty()) return true;
    switch (textFieldType_) {
        case 3:
            return shouldChangePrice(range, string);
        case 1:
        case 2:
            if (matchString(string, textFieldType_ == 1 ? 0 : 2)) {
                return !isExistString(string, canotInputCharacters) &&
                       isMatchLimitWithText(text(), range, string);
            }
            return isExistString(string, canInputCharacters) && isMatchLimitWithText(text(), range, string);
        default:
            return !isExistString(string, canotInputCharacters) &&
                   isMatchLimitWithText(text(), range, string);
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
            if (key->matches(sequence) && !canPerformAction(action)) {
                event->accept();
                return true;
            }
        }
    }
    return platform::TextField::eventFilter(watched, event);
}
