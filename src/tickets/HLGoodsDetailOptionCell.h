#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "tickets/OVTicketSaleTicketItem.h"

#include <QPointer>

namespace platform {
class Label;
}

// One option chip of the sale screen: its look follows the option's isSelected alone.
class HLGoodsDetailOptionCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLGoodsDetailOptionCell");
    static constexpr double kHeight = 28;
    static constexpr double kMinimumWidth = 70;

    explicit HLGoodsDetailOptionCell(const QString &reuseIdentifier = kReuseIdentifier);

    void configure(const OVTicketSaleTicketItem &item);
    // The chip's width for a title: the title measured within maxWidth, plus the label's margins.
    static double widthForTitle(const QString &title, double maxWidth);

    QPointer<platform::Label> titleLabel;
};
