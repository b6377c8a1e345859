#pragma once

#include "customers/OVActivityListModel.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One fair of the records' drop-down; the chosen one in blue with a check.
class OVTurnCashActivityCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVTurnCashActivityCell");
    static constexpr double kHeight = 44;

    explicit OVTurnCashActivityCell(Style style = Style::Default,
                                    const QString &reuseIdentifier = kReuseIdentifier);

    void configActivityCell(const OVActivityListModel &fair, bool isSelected);

    platform::Label *nameLabel = nullptr;
    platform::ImageView *checkView = nullptr;
};
