#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A chooser row: one line of text and, on the right, the check image of the current choice.
class HLWelfareChooserCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // 20 above and below a one-line label of the 16-point font.
    static constexpr double kHeight = 60;

    HLWelfareChooserCell(Style style, const QString &reuseIdentifier);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::ImageView> statusView;

private:
    void commonInit();
};
