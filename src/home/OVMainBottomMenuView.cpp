/*
 * Lays out one image-over-title button per item, four to a row, and reports a tap by the type
 * stored in the button's tag. createUI ties each button to the one before it and stores the row
 * count. intrinsicContentSize derives the grid's height from that count.
 */
#include "home/OVMainBottomMenuView.h"

#include "home/OVCenterButton.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

OVMainBottomMenuView::OVMainBottomMenuView(const QRectF &frame,
                                           const QList<std::shared_ptr<OVMainBottomMenuModel>> &menuItems,
                                           QWidget *parent)
    : platform::View(frame, parent) {
    createUI(menuItems);
}

void OVMainBottomMenuView::createUI(const QList<std::shared_ptr<OVMainBottomMenuModel>> &menuItems) {
    const double screenWidth = platform::DeviceInfo::screenSize().width();
    // Two items spread over the width; any other count sits in four columns of 75.
    const bool pair = menuItems.size() == 2;
    // Width 375 with two items: (375 − 150) / 3 = 75 for each margin and the gap. Otherwise the
    // margins are 15 and the gaps (375 − 330) / 3 = 15, which fits four 75-wide buttons.
    const double leftMargin = pair ? (screenWidth - 150) / 3 : 15;
    const double gap = pair ? (screenWidth - 150) / 3 : (screenWidth - 30 - 300) / 3;

    OVCenterButton *previous = nullptr;
    for (int i = 0; i < menuItems.size(); ++i) {
        const OVMainBottomMenuModel &item = *menuItems[i];
        auto *button = new OVCenterButton(platform::Button::Type::Custom);
        button->setImage(platform::Image::named(item.normalImageS));
        button->setImage(platform::Image::named(item.highImageS), platform::Button::Highlighted);
        button->setTitle(item.title);
        button->setTitleColor(Qt::black);
        button->titleLabel()->setFont(platform::Font::system(14));
        button->setTag(int(item.type));
        connect(button, &platform::Button::touchUpInside, this, [this, button] { didClickMenu(button); });
        addSubview(button);

        platform::ConstraintMaker make = platform::ConstraintMaker::make(button);
        make.size({buttonWidth, buttonHeight});
        // A row's first button sits under the previous row's last button, which shares its centre
        // with that row's first, so rows stay 20 apart.
        if (i % 4 == 0) {
            make.left(anchors().left, leftMargin);
            if (previous)
                make.top(previous->anchors().bottom, rowSpacing);
            else
                make.top(anchors().top, rowSpacing);
        } else {
            make.left(previous->anchors().right, gap).centerY(previous->anchors().centerY);
        }
        previous = button;
    }
    // Rounds up: 11 items make 3 rows.
    rows_ = int((menuItems.size() + 3) / 4);
    invalidateIntrinsicContentSize();
}

QSizeF OVMainBottomMenuView::intrinsicContentSize() const {
    if (rows_ == 0) return {-1, -1};
    // Example: 3 rows give 20 + 255 + 40 + 20 = 335. With no items, no height is reported.
    return {-1, rowSpacing + rows_ * buttonHeight + (rows_ - 1) * rowSpacing + rowSpacing};
}

void OVMainBottomMenuView::didClickMenu(platform::Button *button) {
    if (didClickMenuViewBlock) didClickMenuViewBlock(OVMainBottomMenuModel::Type(button->tag()));
}
