#pragma once

#include "platform/ui/TableViewCell.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// "家博会订单" with "是" and "否": the row's index is 0 for "是", 1 for "否", -1 while neither is chosen.
class HLWelfareConfirmOrderTypeCell : public platform::TableViewCell {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmOrderTypeCell");

    explicit HLWelfareConfirmOrderTypeCell(Style style = Style::Default,
                                           const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const Row &item);
    void clickIsHarloBtn();
    void clickIsNotHarloBtn();

    platform::Label *titleLabel = nullptr;
    platform::Button *unLimitBtn = nullptr;  // "是"
    platform::Button *limitBtn = nullptr;    // "否"
    Row cellItem;
    // Only when the choice changes.
    std::function<void(const Row &)> limitStatusChangeBlock;

private:
    void commonInit();
    void choose(int index);
};
