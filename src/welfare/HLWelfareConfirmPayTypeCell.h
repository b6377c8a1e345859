/*
 * Declares the payout row. The form supplies the row item through configList and sets
 * limitStatusChangeBlock, which hears of each changed choice.
 */
#pragma once

#include "platform/ui/TableViewCell.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// "领取方式": 0 "现金", 1 "小程序余额", 2 "小程序余额(待收货后可提现)"; any other index shows "现金".
class HLWelfareConfirmPayTypeCell : public platform::TableViewCell {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmPayTypeCell");

    explicit HLWelfareConfirmPayTypeCell(Style style = Style::Default,
                                         const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const Row &item);
    void clickCashBtn();
    void clickMiniBalanceBtn();
    void clickMiniBalanceCashBtn();

    platform::Label *titleLabel = nullptr;
    platform::Button *cashBtn = nullptr;
    platform::Button *miniBalanceBtn = nullptr;
    platform::Button *miniBalanceCashBtn = nullptr;
    // The form's row item; a tap writes its index here before calling the block.
    Row cellItem;
    // Only when the choice changes.
    std::function<void(const Row &)> limitStatusChangeBlock;

private:
    void commonInit();
    void choose(int index);
    // Paints the buttons only and writes nothing to the item.
    void showChoice(int index);
};
