/*
 * Draws and lays out one table row. The constructor makes a content view and a hidden one-point
 * separator, and the text label, detail label and image view are made inside the content view on
 * first use, each asking for a new layout. layoutSubviews places the content view, the accessory
 * and the separator, then the labels by style, all shifted left by the swipe offset the table
 * sets. paintEvent fills the highlight and strokes the disclosure chevron or checkmark unless an
 * accessory view replaces it. Presses are tracked by press_, and a finished tap is passed to the
 * parent table's cellTapped.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
// kMargin insets content at both edges and after an image; kAccessoryGap keeps the accessory apart
// from the content view.
constexpr double kMargin = 15;
constexpr double kAccessoryGap = 10;
const QColor kHighlightColor(0xD9, 0xD9, 0xD9);
const QColor kAccessoryGrey(0xC7, 0xC7, 0xCC);
const QColor kCheckmarkBlue(0x00, 0x7A, 0xFF);
const QColor kDetailGrey(0x8E, 0x8E, 0x93);
// The boxes the marks are drawn in; their widths also size the area accessoryWidth reserves.
constexpr QSizeF kDisclosureSize(8, 13);
constexpr QSizeF kCheckmarkSize(14, 11);
}  // namespace

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier)
    : style_(style), reuseIdentifier_(reuseIdentifier) {
    setBackgroundColor(Qt::white);
    contentView_ = new View(this);
    separatorView_ = new View(this);
    separatorView_->setUserInteractionEnabled(false);
    // Stays hidden until the table calls setSeparator.
    separatorView_->hide();
}

TableViewCell::~TableViewCell() = default;

Label *TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = new Label(contentView_);
        textLabel_->setFont(Font::system(17));
        setNeedsLayout();
    }
    return textLabel_;
}

Label *TableViewCell::detailTextLabel() {
    if (style_ == Style::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = new Label(contentView_);
        // Value1 detail matches the text's 17-point size in grey, right-aligned; Subtitle detail
        // uses a smaller 12-point font under the text.
        if (style_ == Style::Value1) {
            detailTextLabel_->setFont(Font::system(17));
            detailTextLabel_->setTextColor(kDetailGrey);
            detailTextLabel_->setTextAlignment(Qt::AlignRight);
        } else {
            detailTextLabel_->setFont(Font::system(12));
        }
        setNeedsLayout();
    }
    return detailTextLabel_;
}

ImageView *TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = new ImageView(contentView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
    update();
}

void TableViewCell::setAccessoryView(View *view) {
    if (accessoryView_ == view) return;
    // deleteLater removes the old view at the next event-loop turn; the check above makes setting
    // the same view again a no-op.
    if (accessoryView_) accessoryView_->deleteLater();
    accessoryView_ = view;
    if (view) addSubview(view);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    update();
}

void TableViewCell::prepareForReuse() {
    if (textLabel_) textLabel_->setText(QString());
    if (detailTextLabel_) detailTextLabel_->setText(QString());
    if (imageView_) imageView_->setImage(Image());
    // The pending press and the highlight are cleared too, so the reused cell starts unpressed for
    // its new row.
    press_.reset();
    setHighlighted(false);
    setSelected(false);
}

TableView *TableViewCell::tableView() const {
    return qobject_cast<TableView *>(parentWidget());
}

void TableViewCell::setSeparator(bool visible, double leftInset, double rightInset, const QColor &color) {
    separatorLeft_ = leftInset;
    separatorRight_ = rightInset;
    separatorView_->setBackgroundColor(color);
    separatorView_->setVisible(visible);
    separatorView_->raise();
    placeSeparator();
}

// A one-point line along the bottom edge whose width loses both insets and clamps at 0, e.g. a
// 320-wide row with insets 15 and 0 gets a 305-wide line starting at x=15.
void TableViewCell::placeSeparator() {
    const QSizeF size = bounds().size();
    separatorView_->setFrame(QRectF(separatorLeft_, size.height() - 1,
                                    std::max(0.0, size.width() - separatorLeft_ - separatorRight_), 1));
}

void TableViewCell::setSwipeOffset(double offset) {
    // Negative offsets clamp to 0, so the row only slides left; layout runs at once so the row
    // follows each drag step.
    swipeOffset_ = std::max(0.0, offset);
    layoutSubviews();
    update();
}

// Width kept free on the right: mark or view width, trailing margin and gap, e.g. a disclosure
// indicator takes 8+15+10 = 33, leaving a 320-wide cell a 287-wide content view.
double TableViewCell::accessoryWidth() const {
    if (accessoryView_) return accessoryView_->frame().width() + kMargin + kAccessoryGap;
    switch (accessoryType_) {
        case AccessoryType::None:
            return 0;
        case AccessoryType::DisclosureIndicator:
            return kDisclosureSize.width() + kMargin + kAccessoryGap;
        case AccessoryType::Checkmark:
            return kCheckmarkSize.width() + kMargin + kAccessoryGap;
    }
    return 0;
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    const QSizeF size = bounds().size();
    const double contentWidth = size.width() - accessoryWidth();
    // Starting at -swipeOffset_ slides the content left by the swipe; the accessory and the drawn
    // mark shift by the same amount.
    contentView_->setFrame(QRectF(-swipeOffset_, 0, contentWidth, size.height()));
    if (accessoryView_) {
        const QSizeF accessory = accessoryView_->frame().size();
        accessoryView_->setFrame(QRectF(QPointF(size.width() - kMargin - accessory.width() - swipeOffset_,
                                                (size.height() - accessory.height()) / 2),
                                        accessory));
    }
    placeSeparator();

    double x = kMargin;
    // An image view without an image takes no space; with one it keeps its natural size, centred
    // vertically, and pushes the text right by its width plus a margin.
    if (imageView_ && !imageView_->image().isNull()) {
        const QSizeF image = imageView_->image().size();
        imageView_->setFrame(QRectF(QPointF(kMargin, (size.height() - image.height()) / 2), image));
        x += image.width() + kMargin;
    }
    const double right = contentWidth - kMargin;
    const double width = std::max(0.0, right - x);
    switch (style_) {
        case Style::Default:
            if (textLabel_) textLabel_->setFrame(QRectF(x, 0, width, size.height()));
            break;
        case Style::Value1: {
            // The detail takes its fitted width, at most the whole text area, and the text gets
            // the rest less a gap, e.g. width 260 and detail 80 leave the text 170.
            const double detailWidth =
                detailTextLabel_
                    ? std::min(width, detailTextLabel_->sizeThatFits(QSizeF(width, size.height())).width())
                    : 0;
            if (detailTextLabel_)
                detailTextLabel_->setFrame(QRectF(right - detailWidth, 0, detailWidth, size.height()));
            if (textLabel_)
                textLabel_->setFrame(
                    QRectF(x, 0, std::max(0.0, width - detailWidth - kAccessoryGap), size.height()));
            break;
        }
        case Style::Subtitle: {
            const double textHeight =
                textLabel_ ? textLabel_->sizeThatFits(QSizeF(width, size.height())).height() : 0;
            const double detailHeight =
                detailTextLabel_ ? detailTextLabel_->sizeThatFits(QSizeF(width, size.height())).height() : 0;
            // Both labels are stacked and centred as a pair; a label not yet made counts as height
            // 0.
            const double top = (size.height() - textHeight - detailHeight) / 2;
            if (textLabel_) textLabel_->setFrame(QRectF(x, top, width, textHeight));
            if (detailTextLabel_)
                detailTextLabel_->setFrame(QRectF(x, top + textHeight, width, detailHeight));
            break;
        }
    }
}

void TableViewCell::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter painter(this);
    if ((selected_ || highlighted_) && selectionStyle_ != SelectionStyle::None)
        painter.fillRect(rect(), kHighlightColor);
    // An accessory view stands in for the drawn mark, so nothing more is painted.
    if (accessoryView_ || accessoryType_ == AccessoryType::None) return;

    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF mark =
        accessoryType_ == AccessoryType::DisclosureIndicator ? kDisclosureSize : kCheckmarkSize;
    // Right-aligned at the margin and moved by the swipe offset, matching where layoutSubviews
    // puts an accessory view.
    const QRectF box(QPointF(width() - kMargin - mark.width() - swipeOffset_, (height() - mark.height()) / 2),
                     mark);
    QPainterPath path;
    if (accessoryType_ == AccessoryType::DisclosureIndicator) {
        path.moveTo(box.topLeft());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.bottomLeft());
        painter.setPen(QPen(kAccessoryGrey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        path.moveTo(box.left(), box.center().y());
        path.lineTo(box.left() + box.width() * 0.35, box.bottom());
        path.lineTo(box.topRight());
        painter.setPen(QPen(kCheckmarkBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.drawPath(path);
}

void TableViewCell::mousePressEvent(QMouseEvent *event) {
    TableView *table = tableView();
    // Ignored events pass on to the parent, so other buttons and cells outside a table do nothing
    // here.
    if (event->button() != Qt::LeftButton || !table) {
        event->ignore();
        return;
    }
    event->accept();
    // A press while a row is swiped open only closes it.
    if (table->closeSwipedRow()) return;
    // With selection off the press is accepted but nothing is recorded and nothing highlights.
    if (table->allowsSelection()) press_.press([this](bool on) { setHighlighted(on); });
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event) {
    // Only a press that release counts as a tap reaches the table; the highlight callback is
    // passed again so release can turn it off.
    if (!press_.release(this, event, [this](bool on) { setHighlighted(on); })) return;
    if (TableView *table = tableView()) table->cellTapped(this);
}

}  // namespace platform
