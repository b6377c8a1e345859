#pragma once

#include "platform/ui/TableViewCell.h"
#include "tickets/OVTicketSaleRecordItem.h"

#include <QPointer>

namespace platform {
class Label;
}

// One ticket sold: buyer and phone, how it was paid, and the price at the right.
class OVTicketSaleRecordListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVTicketSaleRecordListCell");
    // 18 + 21 + 5 + 18 + 19.
    static constexpr double kHeight = 81;

    explicit OVTicketSaleRecordListCell(Style style = Style::Default,
                                        const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const OVTicketSaleRecordItem &item);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> payTypeLabel;
    QPointer<platform::Label> priceLabel;
};
