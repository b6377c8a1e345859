#pragma once

#include "platform/ui/TableViewCell.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A label-and-value row of the verification form: the voucher's fixed texts, the chosen exhibitor and
// fair, the rate and the computed cash-back. It keeps no row; the form handles taps on it.
class HLWelfareConfirmInfoCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmInfoCell");

    explicit HLWelfareConfirmInfoCell(Style style = Style::Default,
                                      const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const std::shared_ptr<HLWelfareCheckConfirmCellItem> &item);

    platform::Label *titleLabel = nullptr;
    platform::Label *contentLabel = nullptr;
    platform::ImageView *indicatorView = nullptr;

private:
    void commonInit();
};
