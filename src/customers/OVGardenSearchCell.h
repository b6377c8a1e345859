#pragma once

#include "customers/OVGardenModel.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
}

// A compound: its name at the left, its area at the right.
class OVGardenSearchCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVGardenSearchCell");

    OVGardenSearchCell(Style style, const QString &reuseIdentifier);

    void configure(const OVGardenModel &garden);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> areaLabel;
};
