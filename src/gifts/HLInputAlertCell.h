#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One note text of the traffic-source card, with its check mark when it is the chosen one.
class HLInputAlertCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HLInputAlertCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    // The row's height for a text in a row of that width.
    static double heightFor(const QString &text, double rowWidth);

    void configList(const QString &text, bool selected);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::ImageView> statusView;
};
