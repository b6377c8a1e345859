/*
 * Makes a bar item from a given widget, from a title or picture shown by a system button built in
 * makeButton, or from a bare width. Only the button path connects the button's touchUpInside to
 * triggered.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform {

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent) : QObject(parent), view_(customView) {}

BarButtonItem::BarButtonItem(const QString &title, QObject *parent) : QObject(parent) {
    Button *button = makeButton();
    button->setTitle(title);
    // Sized after the content is set, so width() reports the title's or picture's own width.
    button->sizeToFit();
}

BarButtonItem::BarButtonItem(const Image &image, QObject *parent) : QObject(parent) {
    Button *button = makeButton();
    button->setImage(image);
    button->sizeToFit();
}

BarButtonItem::BarButtonItem(QObject *parent, double spaceWidth) : QObject(parent), spaceWidth_(spaceWidth) {}

BarButtonItem *BarButtonItem::fixedSpace(double width, QObject *parent) {
    return new BarButtonItem(parent, width);
}

BarButtonItem::~BarButtonItem() {
    // Shown in a bar, the view lives in the bar's widget tree; it still belongs to the item.
    delete view_.data();
}

Button *BarButtonItem::makeButton() {
    button_ = new Button(Button::Type::System);
    // 17 points replaces the 15-point default the Button constructor sets.
    button_->titleLabel()->setFont(Font::system(17));
    connect(button_, &Button::touchUpInside, this, &BarButtonItem::triggered);
    view_ = button_;
    return button_;
}

double BarButtonItem::width() const {
    // The view is held through a QPointer, so a view destroyed elsewhere leaves it null: width()
    // then falls back to spaceWidth_, which is 0 for view items.
    return view_ ? frameOf(view_).width() : spaceWidth_;
}

}  // namespace platform
