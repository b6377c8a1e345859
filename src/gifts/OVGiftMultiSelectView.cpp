/*
 * Shows a dimmed full-screen overlay holding a white card with a title and a scrolling list of
 * gift rows, and a close button under the card. setGiftItems turns the gift count into a wanted
 * list height. placeList cuts that height to the room the safe area leaves above the owner's bar
 * and remakes the constraints. layoutSubviews runs placeList again when the overlay's height
 * changes. Each row's button goes through operateGift, which reports only gifts of state 0 or 2.
 */
#include "gifts/OVGiftMultiSelectView.h"

#include "gifts/GiftResources.h"
#include "gifts/OVGiftItemCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+HLHexString.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCellIdentifier = u"OVGiftItemCell"_s;
constexpr double kTitleTop = 10;
constexpr double kListGap = 22;
constexpr double kFirstListHeight = 200;
constexpr double kCloseGap = 29;
// The scan hub's tool bar lies under the overlay's bottom (85 points above the safe area): the close
// button stays above it, clear by a margin.
constexpr double kOwnerBarRoom = 85 + 10;
// However short the room, a list shows a row, and the card keeps clear of the top.
constexpr double kLeastListHeight = 130;
constexpr double kTopMargin = 20;

}  // namespace

// Copies each gift into its own shared record, keeping the reply's order; an empty reply gives an
// empty list, not a null one.
OVGiftMultiSelectView::GiftItems OVGiftMultiSelectView::makeGiftItems(const QList<OVGiftItem> &gifts) {
    auto items = std::make_shared<QList<std::shared_ptr<OVGiftItem>>>();
    items->reserve(gifts.size());
    for (const OVGiftItem &gift : gifts) items->append(std::make_shared<OVGiftItem>(gift));
    return items;
}

// No gifts give 0 and three give 390; four or more take the fixed 550 and scroll.
double OVGiftMultiSelectView::listHeightFor(qsizetype count) {
    return count <= 3 ? 130.0 * double(count) : 550.0;
}

OVGiftMultiSelectView::OVGiftMultiSelectView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    createUI();
}

void OVGiftMultiSelectView::createUI() {
    loadGiftResources();
    // Black at 60 percent, an alpha of 153.
    setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.6)));

    cardView = new platform::View();
    cardView->setBackgroundColor(Qt::white);
    cardView->setCornerRadius(10);
    cardView->setClipsToBounds(true);
    addSubview(cardView);

    titleLabel = new platform::Label(u"礼品发放"_s);
    titleLabel->setFont(platform::Font::boldSystem(17));
    cardView->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .left(cardView->anchors().left, 15)
        .top(cardView->anchors().top, kTitleTop);

    // The title, list and close button must all exist before placeList, which constrains all
    // three.
    setupList();

    closeBtn = new platform::Button(platform::Button::Type::Custom);
    closeBtn->setImage(platform::Image::named(u"btn_circle_close"_s));
    closeBtn->setImage(platform::Image::named(u"btn_circle_close_pre"_s), platform::Button::Highlighted);
    addSubview(closeBtn);
    connect(closeBtn, &platform::Button::touchUpInside, this, [this] {
        if (opreateHandle_) opreateHandle_(false, nullptr, QString());
    });

    // Until gifts are set, the list asks for 200.
    wantedListHeight_ = kFirstListHeight;
    placeList();
}

void OVGiftMultiSelectView::setupList() {
    tableView = new platform::TableView(platform::TableView::Style::Grouped);
    tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView->setBackgroundColor(Qt::white);
    tableView->setRowHeight(90);
    tableView->setSectionHeaderHeight(30);
    tableView->setTableFooterView(new platform::View(QRectF()));
    // Almost no height: a grouped list would otherwise leave a gap above the section header.
    tableView->setTableHeaderView(new platform::View(QRectF(0, 0, 0, 0.01)));
    tableView->registerClass<OVGiftItemCell>(kCellIdentifier);
    cardView->addSubview(tableView);

    // With no list set yet, the list has no rows.
    tableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return giftItems_ ? int(giftItems_->size()) : 0;
    };
    tableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        // Each reused row gets a new tap block holding the record of the gift it now shows, so a
        // tap never reports the gift it showed before.
        auto *cell = static_cast<OVGiftItemCell *>(table->dequeueReusableCell(kCellIdentifier, path));
        const std::shared_ptr<OVGiftItem> gift = giftItems_->at(path.row);
        // The row lives inside this overlay's list, so the overlay outlives every tap on it.
        cell->opreateClickedHandle = [this, gift] { operateGift(gift); };
        cell->configGift(*gift);
        return cell;
    };
    tableView->delegate.viewForHeader = [](platform::TableView *, int) {
        auto *header = new platform::View();
        auto *label = new platform::Label(u"待发放礼品："_s);
        label->setFont(platform::Font::system(15));
        label->setTextColor(colorWithHexString(u"1c1919"_s));
        header->addSubview(label);
        platform::ConstraintMaker::make(label)
            .left(header->anchors().left, 15)
            .bottom(header->anchors().bottom, -10);
        return header;
    };
    // Selection is cleared at once: the row's button acts, not the row.
    tableView->delegate.didSelectRow = [](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
    };
}

// The lowest the card may end is the safe bottom minus the bar room (95), the 29 gap and the close
// button's height. Example: a safe bottom of 800 and a 44-high button give 632.
double OVGiftMultiSelectView::lowestCardBottom() const {
    const QRectF area = safeAreaRect();
    return area.bottom() - kOwnerBarRoom - kCloseGap - closeBtn->intrinsicContentSize().height();
}

double OVGiftMultiSelectView::roomForList() const {
    // Before the overlay has a safe area, the room equals the wanted height, so the min in
    // placeList keeps the wanted height unchanged.
    if (safeAreaRect().height() <= 0) return wantedListHeight_;
    const double titleBlock = kTitleTop + titleLabel->intrinsicContentSize().height() + kListGap;
    // Example: with a safe top of 44, the card may span 64 to 632, which is 568. A 20-high title
    // makes the block 52, leaving 516, so a 550 list is cut to 516. The result never drops under
    // 130.
    const double card = lowestCardBottom() - (safeAreaRect().top() + kTopMargin);
    return std::max(kLeastListHeight, card - titleBlock);
}

// Places the list only when its height or the overlay's height differs from the last placement.
// placeList asks for another layout, so an unconditional call would repeat on every pass.
void OVGiftMultiSelectView::layoutSubviews() {
    // The room changes with the overlay's size: a long list on a short screen scrolls in less.
    if (std::min(wantedListHeight_, roomForList()) != placedListHeight_ || bounds().height() != placedIn_)
        placeList();
    platform::View::layoutSubviews();
}

void OVGiftMultiSelectView::placeList() {
    // Example: four gifts want 550 against 516 of room, so the list gets 516.
    const double height = std::min(wantedListHeight_, roomForList());
    placedListHeight_ = height;
    placedIn_ = bounds().height();
    const double cardHeight = kTitleTop + titleLabel->intrinsicContentSize().height() + kListGap + height;
    // Centred, unless that puts the close button on the owner's bar: then as low as it may go.
    const double centred = bounds().center().y() + cardHeight / 2;
    // With bounds 844 high and a 442 card, the centred card would end at 422 + 221 = 643; against
    // 632 the lift is −11, so the card moves up 11. Zero-height bounds, or room to spare, give 0.
    const double lift = bounds().height() > 0 ? std::min(0.0, lowestCardBottom() - centred) : 0;
    platform::ConstraintMaker::remake(cardView)
        .left(anchors().left, 30)
        .right(anchors().right, -30)
        .centerY(anchors().centerY, lift)
        .height(cardHeight);
    platform::ConstraintMaker::remake(tableView)
        .top(titleLabel->anchors().bottom, kListGap)
        .left(cardView->anchors().left)
        .right(cardView->anchors().right)
        .height(height);
    platform::ConstraintMaker::remake(closeBtn)
        .centerX(anchors().centerX)
        .top(cardView->anchors().bottom, kCloseGap);
    setNeedsLayout();
    cardView->setNeedsLayout();
}

void OVGiftMultiSelectView::setGiftItems(const GiftItems &items) {
    // The lists are compared by pointer, so the same list object changes nothing even if its
    // records changed; reloadData covers that case.
    if (items == giftItems_) return;
    giftItems_ = items;
    // A null list counts as 0 gifts.
    wantedListHeight_ = listHeightFor(giftItems_ ? giftItems_->size() : 0);
    placeList();
    tableView->reloadData();
}

void OVGiftMultiSelectView::reloadData() {
    tableView->reloadData();
}

void OVGiftMultiSelectView::operateGift(const std::shared_ptr<OVGiftItem> &gift) {
    // Any other state is ignored without a message; the block receives the code stored through
    // setCurrentCode.
    if (gift->status != 0 && gift->status != 2) return;
    if (opreateHandle_) opreateHandle_(true, gift, currentCode_);
}
