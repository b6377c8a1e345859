/*
 * Builds bar items around a system-type Button whose tap runs a callback. The shorter image and
 * title overloads fill in defaults and forward to the fullest form of their kind. That form
 * creates the button, sets its images or title and colours, sizes it with fitWithin40Points,
 * applies the insets, and wraps it in a new BarButtonItem. The tap connection uses `target` as its
 * context object, so Qt drops it when the target is destroyed.
 */
#include "uikit/UIBarButtonItem+HLCreate.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using platform::Button;

Button *systemButton(QObject *target, std::function<void()> action) {
    auto *button = new Button(Button::Type::System);
    QObject::connect(button, &Button::touchUpInside, target, std::move(action));
    return button;
}

// Sizes the button to its content, then rescales it keeping the aspect ratio. A 20×30 fit is
// narrower than 40, so it becomes about 26.7 wide by 40 high. A 50×60 fit is not narrower, but it
// is higher than 40, so it becomes 40 wide by 48 high. The checks for a positive side keep the
// divisions off zero, and a side of 0 leaves the fitted size as measured.
void fitWithin40Points(Button *button) {
    button->sizeToFit();
    QSizeF size = button->frame().size();
    if (size.width() < 40 && size.height() > 0) size = QSizeF(40 / size.height() * size.width(), 40);
    if (size.height() > 40 && size.width() > 0) size = QSizeF(40, 40 / size.width() * size.height());
    button->setFrame(QRectF(button->frame().topLeft(), size));
}

}  // namespace

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &image) {
    return itemWithTarget(target, std::move(action), image, platform::Image(), {});
}

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &image,
                                        const platform::EdgeInsets &imageEdgeInsets) {
    return itemWithTarget(target, std::move(action), image, platform::Image(), imageEdgeInsets);
}

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &nomalImage,
                                        const platform::Image &higeLightedImage,
                                        const platform::EdgeInsets &imageEdgeInsets) {
    Button *button = systemButton(target, std::move(action));
    button->setImage(nomalImage);
    // A null highlighted image, as the two shorter image overloads pass, skips this, so only the
    // normal image is set.
    if (!higeLightedImage.isNull()) button->setImage(higeLightedImage, Button::Highlighted);
    // This must come after the image or title is set, because sizeToFit measures what the button
    // holds.
    fitWithin40Points(button);
    button->setImageEdgeInsets(imageEdgeInsets);
    return new platform::BarButtonItem(button);
}

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title) {
    // No font and invalid colours, so the fullest form keeps the button's font, uses black and
    // leaves the highlighted colour alone.
    return itemWithTarget(target, std::move(action), title, std::nullopt, QColor(), QColor(), {});
}

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title,
                                        const platform::EdgeInsets &titleEdgeInsets) {
    return itemWithTarget(target, std::move(action), title, std::nullopt, QColor(), QColor(),
                          titleEdgeInsets);
}

platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title,
                                        const std::optional<QFont> &font, const QColor &titleColor,
                                        const QColor &highlightedColor,
                                        const platform::EdgeInsets &titleEdgeInsets) {
    Button *button = systemButton(target, std::move(action));
    button->setTitle(title);
    if (font) button->titleLabel()->setFont(*font);
    // An invalid colour, such as QColor(), falls back to black. The highlighted colour is set only
    // when it is valid.
    button->setTitleColor(titleColor.isValid() ? titleColor : QColor(Qt::black));
    if (highlightedColor.isValid()) button->setTitleColor(highlightedColor, Button::Highlighted);
    fitWithin40Points(button);
    button->setTitleEdgeInsets(titleEdgeInsets);
    return new platform::BarButtonItem(button);
}

platform::BarButtonItem *fixedSpaceWithWidth(double width) {
    return platform::BarButtonItem::fixedSpace(width);
}
