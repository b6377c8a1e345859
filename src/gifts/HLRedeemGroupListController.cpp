/*
 * Presents one group of the redemption list as a card over a dimmed backdrop: a title band with a
 * close button, a separator, and a table of the group's entries. Order groups use the choose-order
 * cell for group type 1 and the order cell otherwise; gift groups use gift cells. A delete only
 * calls removeOrderBlock or removeGiftBlock, so the owner must change the group. The card then
 * reloads, refreshes its title and closes once the group is empty. Row selection is enabled only
 * on tab 6, where it toggles an order's isSelected. Set groupItem and listType before the view
 * loads, because creation reads them.
 */
#include "gifts/HLRedeemGroupListController.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemChooseOrderCell.h"
#include "gifts/HLRedeemGiftCell.h"
#include "gifts/HLRedeemGroupStyle.h"
#include "gifts/HLRedeemOrderCell.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {

const QString kChooseOrderCell = u"HLRedeemChooseOrderCell"_s;
const QString kOrderCell = u"HLRedeemOrderCell"_s;
const QString kGiftCell = u"HLRedeemGiftCell"_s;
// kAnnounceTab is a tab (listType); kAnnounceOrders is a group type.
constexpr quint64 kAnnounceTab = 6;
constexpr quint64 kAnnounceOrders = 1;
// This one height sets the title band, the separator's offset and the close button.
constexpr double kTitleBand = 56;

}  // namespace

HLRedeemGroupListController::HLRedeemGroupListController(QObject *parent)
    : platform::ViewController(parent) {}

platform::ModalPresentationStyle HLRedeemGroupListController::modalPresentationStyle() const {
    return platform::ModalPresentationStyle::Custom;
}

void HLRedeemGroupListController::viewDidLoad() {
    createUI();
}

void HLRedeemGroupListController::createUI() {
    loadGiftResources();
    platform::View *root = view();
    // qRound(127.5) gives an alpha of 128.
    root->setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.5)));

    platform::Window *window = platform::Window::keyWindow();
    // With no key window, or no bottom inset, the card starts at 74 rather than 98.
    const bool safeBottom = window && window->safeAreaInsets().bottom() > 0;
    cardView = new platform::View();
    cardView->setBackgroundColor(Qt::white);
    root->addSubview(cardView);
    platform::ConstraintMaker::make(cardView)
        .top(root->anchors().top, safeBottom ? 98 : 74)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom);

    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::boldSystem(17));
    titleLabel->setTextColor(textBlackColor());
    titleLabel->setTextAlignment(Qt::AlignHCenter);
    cardView->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .top(cardView->anchors().top)
        .centerX(cardView->anchors().centerX)
        .height(kTitleBand);
    // Does nothing if groupItem is not set yet.
    configNavTitle();

    auto *line = new platform::View();
    line->setBackgroundColor(tableViewSeparatorColor());
    cardView->addSubview(line);
    platform::ConstraintMaker::make(line)
        .top(cardView->anchors().top, kTitleBand)
        .left(cardView->anchors().left, 16)
        .right(cardView->anchors().right)
        .height(0.5);

    closeBtn = new platform::Button(platform::Button::Type::System);
    closeBtn->setImage(platform::Image::named(u"icon_commom_close"_s));
    cardView->addSubview(closeBtn);
    platform::ConstraintMaker::make(closeBtn)
        .top(cardView->anchors().top)
        .right(cardView->anchors().right)
        .size({52, kTitleBand});
    connect(closeBtn, &platform::Button::touchUpInside, this, &HLRedeemGroupListController::clickCloseBtn);

    createTable();
    platform::ConstraintMaker::make(listTableView)
        .top(line->anchors().bottom)
        .left(cardView->anchors().left)
        .right(cardView->anchors().right)
        .bottom(cardView->anchors().bottom);
}

void HLRedeemGroupListController::createTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 16, 0, 0});
    table->setTableFooterView(new platform::View);
    // Read only once, when the table is created.
    table->setAllowsSelection(listType == kAnnounceTab);
    table->registerClass<HLRedeemChooseOrderCell>(kChooseOrderCell);
    table->registerClass<HLRedeemOrderCell>(kOrderCell);
    table->registerClass<HLRedeemGiftCell>(kGiftCell);
    // Zero rows until a group is set, so cellForRow is never asked without one.
    table->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return groupItem ? groupItem->count() : 0;
    };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return cellForRow(tv, path);
    };
    table->delegate.heightForRow = [this](platform::TableView *, platform::IndexPath path) {
        return heightForRow(path.row);
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        // Deselected at once; the selected state is kept in the order's isSelected instead.
        tv->deselectRow(path, true);
        didSelectRow(path.row);
    };
    cardView->addSubview(table);
    listTableView = table;
}

double HLRedeemGroupListController::heightForRow(int row) const {
    // A fixed 44 when there is no group or the row is out of range.
    if (!groupItem || row >= groupItem->count()) return 44;
    if (groupItem->isOrderType()) {
        const HLRedeemOrderItem &order = *groupItem->orders.at(row);
        // Chooses the cell in the same way cellForRow does, so the heights match the cells.
        return groupItem->groupType == kAnnounceOrders ? HLRedeemChooseOrderCell::heightFor(order)
                                                       : HLRedeemOrderCell::heightFor(order);
    }
    return HLRedeemGiftCell::heightFor(*groupItem->gifts.at(row));
}

platform::TableViewCell *HLRedeemGroupListController::cellForRow(platform::TableView *table,
                                                                 platform::IndexPath path) {
    const quint64 type = groupItem->groupType;
    if (groupItem->isOrderType()) {
        const HLRedeemOrderRef &order = groupItem->orders.at(path.row);
        if (type == kAnnounceOrders) {
            auto *cell =
                static_cast<HLRedeemChooseOrderCell *>(table->dequeueReusableCell(kChooseOrderCell, path));
            // Choose-order cells get no delete handler.
            cell->configOrderCell(order, type);
            return cell;
        }
        auto *cell = static_cast<HLRedeemOrderCell *>(table->dequeueReusableCell(kOrderCell, path));
        cell->configOrderCell(order, type);
        // Set again on every dequeue, because a reused cell still holds the handler from its last
        // use.
        cell->didClickDeleteBtnBlock =
            platform::guard(this, [this](const HLRedeemOrderRef &tapped) { deleteOrder(tapped); });
        return cell;
    }
    auto *cell = static_cast<HLRedeemGiftCell *>(table->dequeueReusableCell(kGiftCell, path));
    cell->configGiftCell(groupItem->gifts.at(path.row), type);
    cell->didClickDeleteBtnBlock = platform::guard(
        this, [this](const HLRedeemGiftRef &tapped, quint64 groupType) { deleteGift(tapped, groupType); });
    return cell;
}

void HLRedeemGroupListController::configNavTitle() {
    if (!titleLabel || !groupItem) return;
    // Uses the same style lookup as the group header, so the header and the card show the same
    // title.
    if (const auto style = HLRedeemGroupStyle::forGroup(listType, *groupItem)) {
        titleLabel->setText(style->title);
        titleLabel->setTextColor(style->color);
    }
}

void HLRedeemGroupListController::deleteOrder(const HLRedeemOrderRef &order) {
    // Without the block nothing happens, not even a reload.
    if (!removeOrderBlock) return;
    removeOrderBlock(order);
    entryRemoved();
}

void HLRedeemGroupListController::deleteGift(const HLRedeemGiftRef &gift, quint64 groupType) {
    // Captures the gift and group type by value, so it can still run later from the alert's
    // callback.
    auto remove = [this, gift, groupType] {
        if (removeGiftBlock) removeGiftBlock(gift, groupType);
        entryRemoved();
    };
    // Only tabs 4 and 6 ask for confirmation; the other tabs remove at once.
    if (listType != 4 && listType != kAnnounceTab) {
        remove();
        return;
    }
    auto *alert = new OVAlertView(u"删除该礼品是否确定?"_s, QString(),
                                  platform::guard(this,
                                                  [remove](OVAlertView *, bool, qint64 index) {
                                                      // Only button index 1 removes the gift; any other
                                                      // index leaves it.
                                                      if (index == 1) remove();
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemGroupListController::entryRemoved() {
    // The owner's block has already changed the shared group, so a reload shows the change.
    listTableView->reloadData();
    configNavTitle();
    // For example, deleting the last entry leaves a count of 0 and closes the card.
    if (groupItem->count() == 0) clickCloseBtn();
}

void HLRedeemGroupListController::didSelectRow(int row) {
    // Ignores gift groups and out-of-range rows.
    if (!groupItem || row >= groupItem->count() || !groupItem->isOrderType()) return;
    HLRedeemOrderItem &order = *groupItem->orders.at(row);
    // Toggles the shared order record, so the list behind the card sees the same state.
    order.isSelected = !order.isSelected;
    listTableView->reloadData();
    if (configStatusBlock) configStatusBlock();
}

void HLRedeemGroupListController::clickCloseBtn() {
    // The block may outlive the card's dismissal, which releases the card.
    dismissViewController(false, [block = listCtlDismissBlock] {
        if (block) block();
    });
}
