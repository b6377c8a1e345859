/*
 * Builds one list row: a 17-point title, inset 15 on both sides and centred vertically, over a
 * grey line. The line runs from the same left inset to the right edge and is one device pixel
 * tall. configTitle only sets the label text, so a reused cell keeps its layout.
 */
#include "customers/HLCustomChannelCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

using platform::ConstraintMaker;

namespace {

// One device pixel.
double hairline() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A ratio of 3 gives a third of a point; ratios below 1 count as 1, and no screen gives one
    // point.
    return 1.0 / (screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0);
}

}  // namespace

HLCustomChannelCell::HLCustomChannelCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    platform::View *content = contentView();
    auto *label = new platform::Label(content);
    label->setFont(platform::Font::system(17));
    ConstraintMaker::make(label)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .centerY(content->anchors().centerY);
    titleLabel = label;

    auto *line = new platform::View(content);
    line->setBackgroundColor(QColor(222, 223, 225));
    ConstraintMaker::make(line)
        .left(content->anchors().left, 15)
        .right(content->anchors().right)
        .bottom(content->anchors().bottom)
        .height(hairline());
}

void HLCustomChannelCell::configTitle(const QString &title) {
    titleLabel->setText(title);
}
