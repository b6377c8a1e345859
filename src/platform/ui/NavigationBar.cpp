/*
 * Lays out a navigation bar. A back button or the item's left bar items run in from the left, and
 * its right items run in from the right. A title label or the item's title view is centred in the
 * room left between them. showItem attaches a NavigationItem and refreshes on its changed signal.
 * Each refresh detaches the custom views shown before, adds the current item's, sets the back
 * button's visibility and lays out again. The spacing from the edges is one file-level value
 * shared by every bar.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <QPainter>

namespace platform {

namespace {

// Shared by all bars; a change is applied the next time a bar lays out, and no bar is told.
double edgeSpacing = 16;

// A thin chevron pointing left, drawn at scale 2.
Image backChevron(const QColor &color) {
    // 26x42 pixels at scale 2 is 13x21 points, and the 5-pixel pen draws 2.5 points wide.
    QImage bitmap(QSize(26, 42), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(21, 4), QPointF(5, 21), QPointF(21, 38)}));
    painter.end();  // a bitmap still painted on is copied, not shared
    return Image(bitmap, 2);
}

}  // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : View(parent), titleLabel_(new Label(this)), backButton_(new Button(Button::Type::System, this)) {
    setBackgroundColor(QColor(248, 248, 248));
    titleAttributes_.font = Font::boldSystem(17);
    titleAttributes_.color = Qt::black;
    titleLabel_->setTextAlignment(Qt::AlignCenter);
    // The chevron is drawn in the tint colour, so setTintColor has to draw it again.
    backButton_->setImage(backChevron(tintColor_));
    backButton_->setFrame(QRectF(0, 0, 40, height));
    backButton_->hide();
    connect(backButton_, &Button::touchUpInside, this, &NavigationBar::backTapped);
    // Pushes the default font and colour into the label and lays out once.
    setTitleTextAttributes(titleAttributes_);
}

double NavigationBar::itemEdgeSpacing() {
    return edgeSpacing;
}

void NavigationBar::setItemEdgeSpacing(double spacing) {
    edgeSpacing = spacing;
}

void NavigationBar::setBarTintColor(const QColor &color) {
    setBackgroundColor(color);
}

void NavigationBar::setTintColor(const QColor &color) {
    tintColor_ = color;
    backButton_->setImage(backChevron(color));
    refresh();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes &attributes) {
    titleAttributes_ = attributes;
    // Each field is optional: one left unset keeps the label's current font or colour.
    if (attributes.font) titleLabel_->setFont(*attributes.font);
    if (attributes.color) titleLabel_->setTextColor(*attributes.color);
    layoutSubviews();
}

void NavigationBar::setHairlineColor(const QColor &color) {
    hairlineColor_ = color;
    update();
}

void NavigationBar::showItem(NavigationItem *item, bool showBack) {
    if (item_ != item) {
        // The old item's changes must no longer refresh this bar.
        if (item_) disconnect(item_, nullptr, this, nullptr);
        item_ = item;
        if (item) connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    }
    showBack_ = showBack;
    refresh();
}

void NavigationBar::detachShownViews() {
    for (const auto &view : std::as_const(shownViews_)) {
        // A guarded entry whose view has been destroyed is null; the title label is never
        // detached.
        if (!view || view == titleLabel_) continue;
        // Re-parenting hides the view without marking it hidden on purpose, so it shows again when the
        // next item state puts it back.
        view->setParent(nullptr);
    }
    shownViews_.clear();
}

void NavigationBar::refresh() {
    // Detaching first means views of an item no longer shown do not stay; views still on the item
    // are added back below.
    detachShownViews();
    titleLabel_->setText(item_ ? item_->title() : QString());
    const bool hasLeft = item_ && !item_->leftBarButtonItems().isEmpty();
    // Shown only when asked for, with no left items, and when the item does not hide it.
    backButton_->setVisible(showBack_ && !hasLeft && !(item_ && item_->hidesBackButton()));
    if (item_) {
        QList<BarButtonItem *> items = item_->leftBarButtonItems() + item_->rightBarButtonItems();
        for (BarButtonItem *barItem : items) {
            if (QWidget *view = barItem->customView()) {
                // Only a button's tint is set here; other custom views keep their own colours.
                if (barItem->button()) barItem->button()->setTintColor(tintColor_);
                addSubview(view);
                shownViews_.append(view);
            }
        }
        if (QWidget *titleView = item_->titleView()) {
            addSubview(titleView);
            shownViews_.append(titleView);
        }
    }
    titleLabel_->setVisible(!(item_ && item_->titleView()));
    layoutSubviews();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().width();
    auto place = [&](QWidget *view, double x) {
        const QRectF f = frameOf(view);
        // Vertically centred within the constant bar height, not within the current bounds.
        const QRectF placed(x, (height - f.height()) / 2, f.width(), f.height());
        if (auto *v = qobject_cast<View *>(view))
            v->setFrame(placed);
        else
            view->setGeometry(placed.toRect());
    };
    double left = edgeSpacing;
    double right = width - edgeSpacing;
    if (!backButton_->isHidden()) {
        backButton_->setFrame(QRectF(0, 0, 40, height));
        // The back button takes the place of the left edge spacing, so left items start at 40.
        left = 40;
    }
    if (item_) {
        for (BarButtonItem *barItem : item_->leftBarButtonItems()) {
            if (barItem->customView()) place(barItem->customView(), left);
            // The item's width is reserved even when it has no custom view.
            left += barItem->width();
        }
        for (BarButtonItem *barItem : item_->rightBarButtonItems()) {
            right -= barItem->width();
            if (barItem->customView()) place(barItem->customView(), right);
        }
    }
    // The title stays centred on the bar, as wide as the items on both sides leave it.
    const double half = std::max(0.0, std::min(width / 2 - left, right - width / 2) - 8);
    if (item_ && item_->titleView()) {
        const QRectF f = frameOf(item_->titleView());
        // The x uses the width clamped to 2 * half, but place keeps the title view's own width.
        place(item_->titleView(), width / 2 - std::min(f.width(), 2 * half) / 2);
    }
    const double titleWidth = std::min(titleLabel_->intrinsicContentSize().width(), 2 * half);
    titleLabel_->setFrame(QRectF(width / 2 - titleWidth / 2, 0, titleWidth, height));
}

void NavigationBar::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    // An invalid or fully transparent colour draws nothing.
    if (!hairlineColor_.isValid() || hairlineColor_.alpha() == 0) return;
    QPainter painter(this);
    // A half-point strip along the bottom edge, drawn over the background.
    painter.fillRect(QRectF(0, bounds().height() - 0.5, bounds().width(), 0.5), hairlineColor_);
}

}  // namespace platform
