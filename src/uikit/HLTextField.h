#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TextField.h"

#include <QStringList>
#include <limits>

class HLTextField;

// What the field tells its owner; every report is optional.
class HLTextFieldDelegate {
public:
    virtual ~HLTextFieldDelegate() = default;
    virtual void hl_textFieldDidBeginEditing(HLTextField *) {}
    // After every editing change, a change of composing text included.
    virtual void hl_textFieldTextChange(HLTextField *) {}
    virtual bool hl_textFieldShouldReturn(HLTextField *) { return true; }
    virtual void hl_textFieldDidEndEditing(HLTextField *) {}
    // A price change would have gone above the bound and was refused.
    virtual void hl_textFieldDidMatchMaxPrice(double) {}
};

// A one-line field that enforces an input rule while the user types: 0 free text, 1 digits,
// 2 letters and digits (secure entry), 3 a price with at most two decimals up to maxPrice. Each rule
// judges the text as it would be after the edit, whatever brought it (keys, commits, pastes, drops);
// deletions always pass. The field is its own delegate; owners listen through hlDelegate.
class HLTextField : public platform::TextField, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    enum class EditAction { Cut, Copy, Paste, Select, SelectAll };

    explicit HLTextField(QWidget *parent = nullptr);
    explicit HLTextField(const QRectF &frame, QWidget *parent = nullptr);

    qint64 textFieldType() const { return textFieldType_; }
    // Also picks the keyboard; secure entry, once on, stays on.
    void setTextFieldType(qint64 type);

    // Length limit of every type but 3, in UTF-16 units.
    qint64 maxLength = std::numeric_limits<qint64>::max();
    double maxPrice = 100000000.0;
    // Replacements that types 1 and 2 let through although they fail the character test.
    QStringList canInputCharacters;
    // Replacements refused in every type but 3.
    QStringList canotInputCharacters;

    // Held weakly.
    void setHlDelegate(HLTextFieldDelegate *delegate) { hlDelegate_.set(delegate); }
    HLTextFieldDelegate *hlDelegate() const { return hlDelegate_.get(); }

    // Whole-text match by kind: 0 digits, 1 letters, 2 letters and digits, 3 Chinese characters.
    static bool matchString(const QString &text, qint64 stringType);
    // An element of the list equal to the whole text, not empty.
    static bool isExistString(const QString &text, const QStringList &textList);
    // The text after the edit (the range of `text` replaced by `string`) keeps within maxLength, or
    // for a price within maxPrice (the delegate hears of the bound when it does not).
    bool isMatchLimitWithText(const QString &text, platform::TextRange range, const QString &string);
    // Only free text offers the edit menu (and its keyboard shortcuts).
    bool canPerformAction(EditAction action) const;

    bool textFieldShouldChangeCharacters(platform::TextField *, platform::TextRange range,
                                         const QString &string) override;
    void textFieldDidBeginEditing(platform::TextField *) override;
    void textFieldDidEndEditing(platform::TextField *) override;
    bool textFieldShouldReturn(platform::TextField *) override;
    void textFieldTextChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupConfig();
    static bool isPriceText(const QString &string);
    bool holdsRefused(const QString &string) const;
    bool passesCharacters(const QString &string, qint64 kind) const;
    bool shouldChangePrice(platform::TextRange range, const QString &string);

    qint64 textFieldType_ = 0;
    platform::WeakDelegate<HLTextFieldDelegate> hlDelegate_;
};
