#pragma once

#include "platform/ui/TableViewCell.h"
#include "tickets/OVCheckTicketHistoryModel.h"

namespace platform {
class Label;
}

// One earlier inspection in the ticket-check header: "[已检n次]", the refund note in red when there is
// one, and the inspection's time at the right.
class OVCTRecordCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCTRecordCell");

    explicit OVCTRecordCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier);

    platform::Label *ctCountLabel = nullptr;
    platform::Label *refundTipLabel = nullptr;
    platform::Label *ctDateLabel = nullptr;

    void configCTRecordCellWithModel(const OVCheckTicketHistoryModel &model, qint64 index);
};
