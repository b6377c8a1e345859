/*
 * Builds a settings row whose arrow, badge and line all start hidden. configCommenTypeCell sets
 * the title and shows or hides only the arrow and the line, so the badge stays hidden.
 */
#include "home/OVCommenTypeCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace Qt::StringLiterals;

OVCommenTypeCell::OVCommenTypeCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVCommenTypeCell::createUI() {
    platform::View *content = contentView();

    cellIndicatorView = new platform::ImageView();
    cellIndicatorView->setImage(platform::Image::named(u"OV_Cell_Indicator"_s));
    content->addSubview(cellIndicatorView);
    platform::ConstraintMaker::make(cellIndicatorView)
        .centerY(content->anchors().centerY)
        .right(content->anchors().right, -14)
        .size({8, 15});

    // The badge is rounded by 6 and clipped to its corners. The title's right edge is tied to it,
    // so the badge's space stays taken even while it is hidden.
    redLabel = new platform::Label();
    redLabel->setClipsToBounds(true);
    redLabel->setCornerRadius(6);
    content->addSubview(redLabel);
    platform::ConstraintMaker::make(redLabel)
        .centerY(content->anchors().centerY)
        .right(cellIndicatorView->anchors().left, 10)
        .size({22, 22});

    titleLabel = new platform::Label();
    titleLabel->setTextColor(Qt::black);
    titleLabel->setFont(platform::Font::system(16));
    content->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .top(content->anchors().top, 5)
        .bottom(content->anchors().bottom, -5)
        .left(content->anchors().left, 12)
        .right(redLabel->anchors().left, 5);

    // A half-point rule along the bottom, starting 12 in to line up with the title.
    lineView = new platform::View();
    lineView->setBackgroundColor(QColor(222, 223, 225));
    content->addSubview(lineView);
    platform::ConstraintMaker::make(lineView)
        .bottom(content->anchors().bottom)
        .right(content->anchors().right)
        .left(content->anchors().left, 12)
        .height(0.5);

    redLabel->setHidden(true);
    lineView->setHidden(true);
    cellIndicatorView->setHidden(true);
}

// Every call sets both flags, so a reused row keeps nothing of the previous row's arrow or line.
void OVCommenTypeCell::configCommenTypeCell(const QString &title, bool isIndicatorViewShow,
                                            bool isLineViewShow) {
    titleLabel->setText(title);
    cellIndicatorView->setHidden(!isIndicatorViewShow);
    lineView->setHidden(!isLineViewShow);
}
