/*
 * Measures a button's title and moves its title and image with edge insets. titleSize measures the
 * title in the button's own font through sizeForText, kept to one line. setImagePositionWithType
 * uses that size and the image's size to swap or stack the two. setEdgeInsetsWithType pushes one
 * of them from the frame's centre towards an edge or corner. Both read the button's current image,
 * title and frame, so they see only what was set before the call.
 */
#include "uikit/UIButton+HLEdgeInsets.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <limits>

namespace {

// A button's title label truncates in the middle: one line.
constexpr int buttonLineBreakMode = 5;
// The largest float, used as "no limit" when measuring; sizeForText caps the layout width at 1e6
// anyway.
constexpr double unbounded = std::numeric_limits<float>::max();

QSizeF titleSize(platform::Button *button, const QSizeF &within) {
    return sizeForText(button->title(), button->titleLabel()->font(), within, buttonLineBreakMode);
}

}  // namespace

QSizeF sizeForText(const QString &text, const std::optional<QFont> &font, const QSizeF &size, int mode) {
    const QFont used = font.value_or(platform::Font::system(12));
    // Modes 2 to 5 ask the layout for a single line; any other mode passes 0 as the line count.
    const bool oneLine = mode >= 2 && mode <= 5;
    const platform::TextLayout layout(platform::AttributedString(text), used, Qt::black,
                                      std::min(size.width(), 1e6), oneLine ? 1 : 0);
    const QSizeF measured = layout.size();
    // The measured size is clipped to `size` on each axis: a 120×17 measure within 100 by
    // unbounded gives 100×17.
    return QSizeF(std::min(measured.width(), size.width()), std::min(measured.height(), size.height()));
}

void setImagePositionWithType(platform::Button *button, qint64 type, double spacing) {
    using platform::EdgeInsets;
    // A null image counts as 0×0, so the insets reduce to the spacing and the title's size alone.
    const QSizeF image = button->image().isNull() ? QSizeF(0, 0) : button->image().size();
    QSizeF title = titleSize(button, QSizeF(unbounded, unbounded));
    switch (type) {
        case 0:
            button->setTitleEdgeInsets(EdgeInsets{0, spacing, 0, 0});
            button->setImageEdgeInsets(EdgeInsets{0, 0, 0, spacing});
            break;
        // Image right of the title. With an image 20 wide, a title 60 wide and spacing 4, the
        // title gets left -20 and right 24, and the image gets left 64 and right -60.
        case 1:
            // Without a frame the unbounded measure stands, because there is no width to cut the
            // title to.
            if (button->frame() != QRectF()) {
                // A one-line title is cut to the space beside the image.
                const double room = button->frame().width() - image.width() - spacing;
                title.setWidth(
                    titleSize(button, QSizeF(room, button->titleLabel()->font().pixelSize())).width());
            }
            button->setTitleEdgeInsets(EdgeInsets{0, -image.width(), 0, image.width() + spacing});
            button->setImageEdgeInsets(EdgeInsets{0, title.width() + spacing, 0, -title.width()});
            break;
        case 2:
            button->setTitleEdgeInsets(EdgeInsets{0, -image.width(), -(image.height() + spacing), 0});
            button->setImageEdgeInsets(EdgeInsets{-(title.height() + spacing), 0, 0, -title.width()});
            break;
        case 3:
            button->setTitleEdgeInsets(EdgeInsets{-(image.height() + spacing), -image.width(), 0, 0});
            button->setImageEdgeInsets(EdgeInsets{0, 0, -(title.height() + spacing), -title.width()});
            break;
        default:
            break;
    }
}

void setEdgeInsetsWithType(platform::Button *button, qint64 elementType, qint64 marginType, double margin) {
    const QSizeF element = elementType == 0
                               ? titleSize(button, QSizeF(unbounded, unbounded))
                               : (button->image().isNull() ? QSizeF(0, 0) : button->image().size());
    const QSizeF frame = button->frame().size();
    // dx and dy are how far the centred element is from each edge, less the margin. A 100×44
    // frame, a 60×20 title and a margin of 5 give dx 15 and dy 7.
    const double dx = (frame.width() - element.width()) / 2 - margin;
    const double dy = (frame.height() - element.height()) / 2 - margin;
    // Both factors start at 1, so any margin type not listed ends bottom-right. A factor of 0
    // leaves that axis centred, and -1 moves towards the top or left.
    int vertical = 1, horizontal = 1;
    switch (marginType) {
        case 0:
            vertical = -1, horizontal = 0;
            break;
        case 1:
            vertical = 1, horizontal = 0;
            break;
        case 2:
            vertical = 0, horizontal = -1;
            break;
        case 3:
            vertical = 0, horizontal = 1;
            break;
        case 4:
            vertical = -1, horizontal = -1;
            break;
        case 5:
            vertical = -1, horizontal = 1;
            break;
        case 6:
            vertical = 1, horizontal = -1;
            break;
        default:
            break;
    }
    // Opposite insets carry opposite signs, so the element only shifts and keeps its size: dx 15,
    // dy 7 and type 0 give top -7, bottom 7 and both sides 0.
    const platform::EdgeInsets insets{dy * vertical, dx * horizontal, -dy * vertical, -dx * horizontal};
    if (elementType == 0)
        button->setTitleEdgeInsets(insets);
    else
        button->setImageEdgeInsets(insets);
}
