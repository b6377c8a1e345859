#pragma once

#include "platform/ui/TableViewCell.h"
#include "uikit/HLTextField.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <functional>

namespace platform {
class Label;
}

// A label-and-input row of the verification form: the homeowner's name, the order number and the
// amount paid, each under its input rule. Every keystroke goes straight into the row.
class HLWelfareConfirmTextCell : public platform::TableViewCell, public HLTextFieldDelegate {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmTextCell");

    explicit HLWelfareConfirmTextCell(Style style = Style::Default,
                                      const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const Row &item);
    void hl_textFieldTextChange(HLTextField *textField) override;

    platform::Label *titleLabel = nullptr;
    HLTextField *contentTextField = nullptr;
    Row cellItem;
    std::function<void(const Row &, const QString &)> didInputCellTextChangedBlock;

private:
    void commonInit();
};
