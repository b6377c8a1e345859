#include "platform/ui/PopoverList.h"

#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace platform {

namespace {

const QString kCellIdentifier = QStringLiteral("PopoverListCell");
constexpr double kCornerRadius = 4;
// The hairline round the list and its arrow, and the shadow under both, set it off from the screen.
const QColor kFrameColour(200, 200, 205);
constexpr double kFrameWidth = 1;
const View::Shadow kShadow{QColor(0, 0, 0), 0.2, 6, QPointF(0, 2)};

}  // namespace

// The list's outline with its arrow: the white shape with its frame, under the list, casting the shadow.
class PopoverList::Chrome : public View {
public:
    using View::View;

    // The list and the arrow in the popover's coordinates; the chrome takes the frame round both.
    void shape(const QRectF &list, const QPointF &tip, Direction direction) {
        const QRectF around = list.adjusted(-kFrameWidth, -kFrameWidth - kArrowHeight, kFrameWidth,
                                            kFrameWidth + kArrowHeight);
        setFrame(around);
        const double sign = direction == Direction::Below ? 1 : -1;
        QPainterPath body;
        body.addRoundedRect(list.translated(-around.topLeft()), kCornerRadius, kCornerRadius);
        QPainterPath arrow;
        const QPointF at = tip - around.topLeft();
        arrow.moveTo(at);
        arrow.lineTo(at + QPointF(-kArrowWidth / 2, sign * (kArrowHeight + 1)));
        arrow.lineTo(at + QPointF(kArrowWidth / 2, sign * (kArrowHeight + 1)));
        arrow.closeSubpath();
        path_ = body.united(arrow).simplified();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn half outside the shape: the list lying on it covers the inner half of the line.
        painter.setPen(QPen(kFrameColour, 2 * kFrameWidth));
        painter.setBrush(Qt::white);
        painter.drawPath(path_);
    }

private:
    QPainterPath path_;
};

PopoverList::PopoverList(QObject *owner) : View() {
    setHidden(true);
    // The list sits in the window while it shows, so the window does not own it: the owner's end does.
    if (owner) connect(owner, &QObject::destroyed, this, &QObject::deleteLater);

    chrome_ = new Chrome();
    chrome_->setShadow(kShadow);
    addSubview(chrome_);

    card_ = new View();
    card_->setBackgroundColor(Qt::white);
    card_->setCornerRadius(kCornerRadius);
    card_->setClipsToBounds(true);
    addSubview(card_);

    tableView_ = new TableView(TableView::Style::Plain);
    tableView_->setBackgroundColor(Qt::white);
    tableView_->setRowHeight(40);
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    tableView_->setSeparatorColor(QColor(222, 223, 225));
    tableView_->setTableFooterView(new View());
    tableView_->registerClass<TableViewCell>(kCellIdentifier);
    tableView_->dataSource.numberOfRows = [this](TableView *, int) { return rowCount_; };
    tableView_->dataSource.cellForRow = [this](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier, path);
        cell->textLabel()->setText(titleForRow ? titleForRow(path.row) : QString());
        return cell;
    };
    tableView_->delegate.didSelectRow = [this](TableView *table, IndexPath path) {
        table->deselectRow(path);
        close(path.row);
    };
    card_->addSubview(tableView_);

    addTapHandler([this] { close(-1); });
}

PopoverList::~PopoverList() = default;

void PopoverList::showFromView(View *anchor, double width, double arrowOffsetScale) {
    View *window = anchor ? rootView(anchor) : nullptr;
    if (!window || window == anchor) return;
    // A list of the screen it is anchored in: never over a covered one, and it closes before anything comes
    // over that screen.
    ViewController *screen = overlay::screenOf(anchor);
    if (screen && !overlay::open(this, screen, overlay::Kind::Transient, [this] { dismiss(); })) return;
    window->addSubview(this);
    setFrame(window->bounds());
    setHidden(false);
    raise();

    rowCount_ = numberOfRows ? std::max(0, numberOfRows()) : 0;
    const QRectF at = rectInAncestor(anchor, window);
    const QRectF room =
        window->safeAreaRect().adjusted(screenMargin_, screenMargin_, -screenMargin_, -screenMargin_);
    const double listWidth = std::min(width > 0 ? width : at.width(), room.width());
    const double tipX = at.left() + at.width() * arrowOffsetScale;
    const double left =
        std::clamp(tipX - listWidth * arrowOffsetScale, room.left(), room.right() - listWidth);

    const double wanted = rowCount_ * tableView_->rowHeight() + contentInsets_.vertical();
    const double below = room.bottom() - (at.bottom() + kArrowHeight);
    const double above = (at.top() - kArrowHeight) - room.top();
    if (preferredDirection_ == Direction::Above)
        direction_ = (wanted <= above || above >= below) ? Direction::Above : Direction::Below;
    else
        direction_ = (wanted <= below || below >= above) ? Direction::Below : Direction::Above;
    const double height = std::max(0.0, std::min(wanted, direction_ == Direction::Below ? below : above));
    const double top =
        direction_ == Direction::Below ? at.bottom() + kArrowHeight : at.top() - kArrowHeight - height;
    card_->setFrame(QRectF(left, top, listWidth, height));
    tableView_->setFrame(contentInsets_.inset(card_->bounds()));

    // The arrow stays on the straight part of the list's edge.
    const double inner = kCornerRadius + kArrowWidth / 2;
    const double arrowX = listWidth < 2 * inner ? left + listWidth / 2
                                                : std::clamp(tipX, left + inner, left + listWidth - inner);
    arrowTip_ = QPointF(arrowX, direction_ == Direction::Below ? at.bottom() : at.top());
    chrome_->shape(card_->frame(), arrowTip_, direction_);
    tableView_->reloadData();
    tableView_->setContentOffset(QPointF(0, 0));
}

void PopoverList::dismiss() {
    if (isShowing()) close(-1);
}

QRectF PopoverList::listFrame() const {
    return card_->frame();
}

QStringList PopoverList::rowTitles() const {
    QStringList titles;
    for (int row = 0; row < rowCount_; ++row) titles.append(titleForRow ? titleForRow(row) : QString());
    return titles;
}

void PopoverList::close(int row) {
    // Hidden first: the callback may open the list again, or end its owner and this list with it.
    setHidden(true);
    overlay::closed(this);
    if (row >= 0) {
        if (didSelectRow) didSelectRow(row);
    } else if (didDismiss) {
        didDismiss();
    }
}

}  // namespace platform
