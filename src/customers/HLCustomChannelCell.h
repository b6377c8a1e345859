#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
}

// One row of the source and channel lists: a title and its own bottom hairline (the tables draw none).
class HLCustomChannelCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLCustomChannelCell");

    HLCustomChannelCell(Style style, const QString &reuseIdentifier);

    void configTitle(const QString &title);

    QPointer<platform::Label> titleLabel;
};
