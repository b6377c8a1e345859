#pragma once

#include "platform/ui/TableViewCell.h"

namespace platform {
class Label;
}

// One gift of the ticket-check alert's list: a red dot and the gift's name.
class OVCTAlertGiftCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCTAlertGiftCell");

    explicit OVCTAlertGiftCell(Style style = Style::Default,
                               const QString &reuseIdentifier = kReuseIdentifier);

    platform::View *redPointView = nullptr;
    platform::Label *titleLabel = nullptr;

    void configAlertGiftCell(const QString &text);
};
