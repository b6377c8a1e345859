#pragma once

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace platform {
class Label;
}

// A form row: a title on the left, a secure field filling the rest, and an optional hairline below.
class OVTextInputCell : public platform::TableViewCell, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    OVTextInputCell(Style style, const QString &reuseIdentifier);

    void configTextInputCell(const QString &title, const QString &placeholder, bool hideLine);
    QString getInputText() const;

    platform::Label *titleLabel = nullptr;
    platform::TextField *inputTextView = nullptr;
    platform::View *lineView = nullptr;

private:
    void createUI();
};
