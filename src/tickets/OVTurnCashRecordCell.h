#pragma once

#include "platform/ui/TableViewCell.h"
#include "tickets/OVTurnCashRecordItem.h"

namespace platform {
class Label;
}

// One balance paid out: the homeowner's phone and the time on the left, the amount at the right.
class OVTurnCashRecordCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVTurnCashRecordCell");
    static constexpr double kHeight = 65;

    explicit OVTurnCashRecordCell(Style style = Style::Default,
                                  const QString &reuseIdentifier = kReuseIdentifier);

    void configRecordItem(const OVTurnCashRecordItem &item);

    platform::Label *phoneLabel = nullptr;
    platform::Label *timeLabel = nullptr;
    platform::Label *moneyLabel = nullptr;
};
