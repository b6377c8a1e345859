/*
 * Lets the base button lay out first, then centres the image 5 below half its height and stretches
 * the centred title across the button, 15 below the image.
 */
#include "home/OVCenterButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void OVCenterButton::layoutSubviews() {
    platform::Button::layoutSubviews();
    const double width = bounds().width();
    const double imageHeight = imageView()->frame().height();
    imageView()->setCenter(QPointF(width / 2, imageHeight / 2 + 5));
    const QRectF title = titleLabel()->frame();
    titleLabel()->setFrame(QRectF(0, imageHeight + 15, width, title.height()));
    titleLabel()->setTextAlignment(Qt::AlignCenter);
}
