/*
 * Builds the list row for one residential compound: the name in black on the left and the area
 * name right-aligned in grey on the right. Both labels are 30 high and 5 from the top.
 */
#include "customers/OVGardenSearchCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using platform::ConstraintMaker;

OVGardenSearchCell::OVGardenSearchCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    platform::View *content = contentView();
    auto *name = new platform::Label(content);
    name->setFont(platform::Font::system(15));
    name->setTextColor(Qt::black);
    ConstraintMaker::make(name)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -115)
        .top(content->anchors().top, 5)
        .height(30);
    nameLabel = name;

    auto *area = new platform::Label(content);
    area->setFont(platform::Font::system(14));
    area->setTextColor(QColor(128, 128, 128));
    area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ConstraintMaker::make(area)
        .right(content->anchors().right, -15)
        .top(content->anchors().top, 5)
        .size({100, 30});
    areaLabel = area;
}

void OVGardenSearchCell::configure(const OVGardenModel &garden) {
    // Sets only the two texts; the layout is fixed by the constructor.
    nameLabel->setText(garden.name);
    areaLabel->setText(garden.area_code_name);
}
