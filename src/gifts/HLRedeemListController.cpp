/*
 * Keeps one tab's redemption list: a ticket plus typed groups of orders and gifts, each group one
 * table section, with a commit bar below that appears only when the tab has enough to send. The
 * screen hands records in through configTicketItem, insertOrderItem and insertGiftItem; the free
 * functions at the top pick which group each record joins or leaves for the current listType_, and
 * every change ends by re-sorting dataList and recomputing the bar. Rows, section headers and the
 * group pop-up call back in to delete, toggle or select. didClickCommitBtn builds the request from
 * dataList and the ticket, and a successful reply clears the whole list.
 */
#include "gifts/HLRedeemListController.h"

#include "gifts/HLRedeemChooseOrderCell.h"
#include "gifts/HLRedeemCommitRequest.h"
#include "gifts/HLRedeemCommitView.h"
#include "gifts/HLRedeemExpandHeader.h"
#include "gifts/HLRedeemGiftCell.h"
#include "gifts/HLRedeemGroupListController.h"
#include "gifts/HLRedeemOrderCell.h"
#include "gifts/HLRedeemSearchTicketView.h"
#include "gifts/HLRedeemTab.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Reuse identifiers for the four cell classes; createTable registers each of them, and cellForRow
// dequeues by the same strings.
const QString kChooseOrderCell = u"HLRedeemChooseOrderCell"_s;
const QString kOrderCell = u"HLRedeemOrderCell"_s;
const QString kGiftCell = u"HLRedeemGiftCell"_s;
const QString kPlainCell = u"UITableViewCell"_s;
// Serves as the section header height in the table settings, in the height callback and in the
// frame of each header view, so all three agree.
constexpr double kHeaderHeight = 38;

using namespace HLRedeemTab;

// The groups of each tab, in section order.
QList<quint64> groupsOf(quint64 listType) {
    // Each group listed here is created empty in viewDidLoad, so these groups show as sections
    // even with no entries. For example, Refuse gives three sections: 3, 4 and 5. Any other type
    // gets no sections up front.
    switch (listType) {
        case Redeem:
        case IOU:
            return {0, 2};
        case Refuse:
            return {3, 4, 5};
        case Change:
            return {6, 7};
        case ChangeIOU:
            return {8, 9};
        case Chargeback:
            return {0, 10, 11};
        case JieJiang:
            return {1, 2};
        default:
            return {};
    }
}

// Tabs with no case here, such as Change, take no orders: insertOrderItem then only re-sorts and
// refreshes the bar.
std::optional<quint64> orderGroupOf(quint64 listType) {
    switch (listType) {
        case Redeem:
        case IOU:
        case Chargeback:
            return 0;
        case Refuse:
            return 5;
        case ChangeIOU:
            return 9;
        case JieJiang:
            return 1;
        default:
            return std::nullopt;
    }
}

// Where a gift goes (and is looked for); the type given decides only on 退奖, 换奖 and 退单.
std::optional<quint64> giftGroupOf(quint64 listType, quint64 given) {
    // Worked cases: Refuse with given 3 stays in 3, and any other value goes to 4. Chargeback with
    // 10 stays in 10, and 2 or anything else goes to 11. ChangeIOU always goes to 8, whatever is
    // passed.
    switch (listType) {
        case Redeem:
        case IOU:
        case JieJiang:
            return 2;
        case Refuse:
            return given == 3 ? 3 : 4;
        case Change:
            return given == 6 ? 6 : 7;
        case ChangeIOU:
            return 8;
        case Chargeback:
            return given == 10 ? 10 : 11;
        default:
            return std::nullopt;
    }
}

// Where a deleted gift comes out of: the gifts already redeemed on 退奖 can never be removed.
std::optional<quint64> removalGroupOf(quint64 listType, quint64 given) {
    // Change, ChangeIOU and Chargeback trust the caller's group, while Refuse always targets 4. So
    // a delete that comes from group 3 on Refuse finds nothing to remove there.
    switch (listType) {
        case Redeem:
        case IOU:
        case JieJiang:
            return 2;
        case Refuse:
            return 4;
        case Change:
        case ChangeIOU:
        case Chargeback:
            return given;
        default:
            return std::nullopt;
    }
}

// Only ChangeIOU and JieJiang show a confirmation before a row's delete takes effect. Every other
// tab removes the gift at once.
bool asksBeforeDeletingGifts(quint64 listType) {
    return listType == ChangeIOU || listType == JieJiang;
}

}  // namespace

// The ticket, the groups and the views all start empty. setListType must come before viewDidLoad,
// because the groups, table selection and commit bar are all built from it.
HLRedeemListController::HLRedeemListController(QObject *parent) : platform::ViewController(parent) {}

HLRedeemListCtlDelegate *HLRedeemListController::delegate() const {
    return delegate_.get();
}

void HLRedeemListController::setDelegate(HLRedeemListCtlDelegate *delegate) {
    delegate_.set(delegate);
}

void HLRedeemListController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    // Records handed in before the page was first shown keep their groups.
    for (quint64 type : groupsOf(listType_)) groupCreatingIfMissing(type);
    // Sorts after the groups are created so that section indices follow ascending group type
    // before the table first loads.
    configListDataOrder();
    createTable();
    createCommitView();
    // The table stops at the commit bar's top edge. The bar is hidden, not removed, so this
    // constraint always has its anchor.
    platform::ConstraintMaker::make(listTableView)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(commitView->anchors().top);
}

void HLRedeemListController::createTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 16, 0, 0});
    table->setTableFooterView(new platform::View);
    // Row taps matter only on JieJiang, where they toggle an order's selection. Every other tab
    // disables selection altogether.
    table->setAllowsSelection(listType_ == JieJiang);
    table->setSectionHeaderHeight(kHeaderHeight);
    table->registerClass<HLRedeemChooseOrderCell>(kChooseOrderCell);
    table->registerClass<HLRedeemOrderCell>(kOrderCell);
    table->registerClass<HLRedeemGiftCell>(kGiftCell);
    table->registerClass<platform::TableViewCell>(kPlainCell);
    table->dataSource.numberOfSections = [this](platform::TableView *) { return int(dataList.size()); };
    table->dataSource.numberOfRows = [this](platform::TableView *, int section) {
        // The table can ask about a section index past dataList, for example while a reload is
        // under way. Such a section reports no rows.
        if (section >= dataList.size()) return 0;
        const HLRedeemGroupRef &group = dataList.at(section);
        // A collapsed group still shows its header but reports zero rows. The header's button
        // flips isExpand and reloads the table.
        return group->isExpand ? group->count() : 0;
    };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return cellForRow(tv, path);
    };
    table->delegate.heightForHeader = [](platform::TableView *, int) { return kHeaderHeight; };
    table->delegate.viewForHeader = [this](platform::TableView *, int section) {
        return headerForSection(section);
    };
    table->delegate.heightForRow = [this](platform::TableView *, platform::IndexPath path) {
        return heightForRow(path);
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        didSelectRow(path);
    };
    view()->addSubview(table);
    listTableView = table;

    // The ticket panel is as wide as the screen. Clearing it through its button empties the ticket
    // and every group, via clearAllData.
    headerView = new HLRedeemSearchTicketView(
        QRectF(0, 0, platform::DeviceInfo::screenSize().width(), HLRedeemSearchTicketView::kHeight));
    headerView->configTicket(ticketItem);
    headerView->didClickClearBtnBlock = platform::guard(this, [this] { clearAllData(); });
    table->setTableHeaderView(headerView);
}

void HLRedeemListController::createCommitView() {
    commitView = new HLRedeemCommitView();
    commitView->setBackgroundColor(Qt::white);
    commitView->listType = listType_;
    commitView->setHidden(true);
    view()->addSubview(commitView);
    platform::Window *window = platform::Window::keyWindow();
    // Uses the taller bar (86 instead of 52) when the key window has a bottom safe-area inset.
    // With no key window, it falls back to 52.
    const bool safeBottom = window && window->safeAreaInsets().bottom() > 0;
    platform::ConstraintMaker::make(commitView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom)
        .height(safeBottom ? 86 : 52);
    // Tapping a group chip in the bar opens that group's pop-up. Both blocks go through
    // platform::guard tied to this controller.
    commitView->clickItemBlock =
        platform::guard(this, [this](const HLRedeemGroupRef &group) { presentGroupList(group); });
    commitView->clickCommitBtnBlock = platform::guard(this, [this] { didClickCommitBtn(); });
}

HLRedeemGroupRef HLRedeemListController::groupOfType(quint64 groupType) const {
    // Returns the first group with a matching type, or null. Group types are kept unique because
    // groupCreatingIfMissing is the only place here that appends to dataList.
    const auto found =
        std::find_if(dataList.begin(), dataList.end(),
                     [groupType](const HLRedeemGroupRef &group) { return group->groupType == groupType; });
    return found == dataList.end() ? nullptr : *found;
}

HLRedeemGroupRef HLRedeemListController::groupCreatingIfMissing(quint64 groupType) {
    if (HLRedeemGroupRef group = groupOfType(groupType)) return group;
    // A new group is appended at the end. Callers re-sort with configListDataOrder afterwards so
    // that sections stay in type order.
    HLRedeemGroupRef group = HLRedeemGroupItem::factoryGroup(groupType);
    dataList.append(group);
    return group;
}

int HLRedeemListController::entries(quint64 groupType) const {
    const HLRedeemGroupRef group = groupOfType(groupType);
    // A group that does not exist counts as zero entries, so the commit bar checks work before a
    // group is ever created.
    return group ? group->count() : 0;
}

void HLRedeemListController::reloadTable() {
    if (listTableView) listTableView->reloadData();
}

void HLRedeemListController::configTicketItem(const std::optional<HLRedeemTicketItem> &ticket) {
    // Every group is emptied before the new ticket is stored, because entries belong to one ticket
    // only. The groups themselves stay in place as sections.
    for (const HLRedeemGroupRef &group : dataList) group->removeAll();
    reloadTable();
    configCommitEnable();
    ticketItem = ticket;
    if (headerView) headerView->configTicket(ticket);
    // The announce tab works on the orders it was opened with: its ticket panel goes for good.
    if (listType_ == JieJiang && listTableView) {
        listTableView->setTableHeaderView(nullptr);
        headerView = nullptr;
    }
    // On Refuse, each gift already delivered on the ticket is copied into the list. giftGroupOf
    // keeps the given value 3 as group 3, which removalGroupOf never targets.
    if (listType_ == Refuse && ticket) {
        for (const HLRedeemGiftItem &gift : ticket->giftsDelivery)
            insertGiftItem(std::make_shared<HLRedeemGiftItem>(gift), 3);
    }
}

void HLRedeemListController::insertOrderItem(const HLRedeemOrderRef &order) {
    if (const std::optional<quint64> type = orderGroupOf(listType_)) {
        // addOrderItem reports whether the order was actually added. A repeated order sends no
        // second per-order report, and JieJiang never sends that report.
        const bool added = groupCreatingIfMissing(*type)->addOrderItem(order);
        if (added && listType_ != JieJiang) reqForOnceRedeemWithOrderItem(order);
        reloadTable();
    }
    configListDataOrder();
    configCommitEnable();
}

void HLRedeemListController::insertGiftItem(const HLRedeemGiftRef &gift, quint64 groupType) {
    // The given type is only a hint: giftGroupOf maps it for the tab. For example, 2 on Refuse
    // lands in 4. A tab with no mapping stores nothing but still refreshes order and bar.
    if (const std::optional<quint64> type = giftGroupOf(listType_, groupType)) {
        groupCreatingIfMissing(*type)->addGiftItem(gift);
        reloadTable();
    }
    configListDataOrder();
    configCommitEnable();
}

bool HLRedeemListController::existGift(const HLRedeemGiftRef &gift, quint64 groupType) const {
    // On 换奖 a code scanned again only raises its count: the screen never asks about a duplicate there.
    if (listType_ == Change || gift->giftCode.isEmpty()) return false;
    // The lookup uses the same mapping as insertGiftItem, so the duplicate check searches the
    // group the gift would actually join.
    const std::optional<quint64> type = giftGroupOf(listType_, groupType);
    const HLRedeemGroupRef group = type ? groupOfType(*type) : nullptr;
    return group &&
           std::any_of(group->gifts.begin(), group->gifts.end(),
                       [&gift](const HLRedeemGiftRef &entry) { return entry->giftCode == gift->giftCode; });
}

void HLRedeemListController::removeOrderItem(const HLRedeemOrderRef &order) {
    // JieJiang orders are never removed here, even though orderGroupOf gives JieJiang group 1.
    const std::optional<quint64> type = listType_ == JieJiang ? std::nullopt : orderGroupOf(listType_);
    if (const HLRedeemGroupRef group = type ? groupOfType(*type) : nullptr) {
        group->removeOrderItem(order);
        reloadTable();
    }
    configListDataOrder();
    configCommitEnable();
}

void HLRedeemListController::removeGiftItem(const HLRedeemGiftRef &gift, quint64 groupType) {
    const std::optional<quint64> type = removalGroupOf(listType_, groupType);
    if (const HLRedeemGroupRef group = type ? groupOfType(*type) : nullptr) {
        group->removeGiftItem(gift);
        reloadTable();
    }
    configListDataOrder();
    configCommitEnable();
}

void HLRedeemListController::clearAllData() {
    // configTicketItem(nullopt) already empties the groups, stores no ticket and hides the bar.
    // The panel then shows no ticket.
    configTicketItem(std::nullopt);
    for (const HLRedeemGroupRef &group : dataList) group->removeAll();
    reloadTable();
    configCommitEnable();
}

bool HLRedeemListController::enableGiftInput() const {
    // On these three tabs, gifts can only be entered once group 0 holds at least one order. Other
    // tabs always allow gift input.
    if (listType_ == Redeem || listType_ == IOU || listType_ == Chargeback) return entries(0) > 0;
    return true;
}

int HLRedeemListController::listOrderCount() const {
    // dataList is sorted, so the first match is the lowest-typed of groups 0, 1 and 9 that exist.
    // Its count is returned even when that count is zero.
    for (const HLRedeemGroupRef &group : dataList)
        if (group->groupType == 0 || group->groupType == 9 || group->groupType == 1) return group->count();
    return 0;
}

void HLRedeemListController::configCommitEnable() {
    // This can be called before viewDidLoad, when records arrive early. With no bar yet, it does
    // nothing, and viewDidLoad does not call it afterwards.
    if (!commitView) return;
    const bool ticket = ticketItem.has_value();
    switch (listType_) {
        case Redeem:
        case IOU:
        case Chargeback:
            commitView->setHidden(!(ticket && entries(0) > 0));
            break;
        case Refuse:
            // Refuse shows the bar once there is a ticket and at least one entry in group 5 or
            // group 4. Group 3 alone, the delivered gifts, is not enough.
            commitView->setHidden(!(ticket && (entries(5) > 0 || entries(4) > 0)));
            break;
        case Change:
            commitView->setHidden(!(ticket && entries(6) > 0));
            break;
        case ChangeIOU:
            // ChangeIOU shows the bar whenever a ticket is set, even if its groups are empty.
            commitView->setHidden(!ticket);
            break;
        case JieJiang: {
            const HLRedeemGroupRef orders = groupOfType(1);
            const bool chosen =
                orders && std::any_of(orders->orders.begin(), orders->orders.end(),
                                      [](const HLRedeemOrderRef &order) { return order->isSelected; });
            // JieJiang ignores ticketItem. It needs at least one selected order in group 1 and at
            // least one gift in group 2.
            commitView->setHidden(!(chosen && entries(2) > 0));
            break;
        }
        default:
            break;
    }
    // The bar's chips are rebuilt from every group each time, whether it is hidden or not.
    commitView->reloadView(dataList);
}

void HLRedeemListController::configListDataOrder() {
    // A stable sort by group type. Section indices are positions in dataList, so every section
    // callback relies on this order.
    std::stable_sort(
        dataList.begin(), dataList.end(),
        [](const HLRedeemGroupRef &a, const HLRedeemGroupRef &b) { return a->groupType < b->groupType; });
}

platform::View *HLRedeemListController::headerForSection(int section) {
    if (section >= dataList.size()) return nullptr;
    // A new header view is made for every request. The expand block captures the group it is
    // handed, not the section index.
    auto *header =
        new HLRedeemExpandHeader(QRectF(0, 0, platform::DeviceInfo::screenSize().width(), kHeaderHeight));
    header->configGroupItem(dataList.at(section), listType_);
    header->didClickExpandBtnBlock = platform::guard(this, [this](const HLRedeemGroupRef &group) {
        group->isExpand = !group->isExpand;
        reloadTable();
    });
    return header;
}

double HLRedeemListController::heightForRow(platform::IndexPath path) const {
    // Index paths out of range get a default height of 44 rather than touching dataList.
    if (path.section >= dataList.size()) return 44;
    const HLRedeemGroupRef &group = dataList.at(path.section);
    if (path.row >= group->count()) return 44;
    if (group->isOrderType()) {
        const HLRedeemOrderItem &order = *group->orders.at(path.row);
        // Group 1 orders use the selectable cell's height. All other order groups use the plain
        // order cell, matching cellForRow.
        return group->groupType == 1 ? HLRedeemChooseOrderCell::heightFor(order)
                                     : HLRedeemOrderCell::heightFor(order);
    }
    return HLRedeemGiftCell::heightFor(*group->gifts.at(path.row));
}

platform::TableViewCell *HLRedeemListController::cellForRow(platform::TableView *table,
                                                            platform::IndexPath path) {
    // An out-of-range path gets a blank plain cell, so the table never indexes past a group's
    // entries.
    if (path.section >= dataList.size() || path.row >= dataList.at(path.section)->count())
        return table->dequeueReusableCell(kPlainCell, path);
    const HLRedeemGroupRef &group = dataList.at(path.section);
    const quint64 type = group->groupType;
    // Group 1 rows get the selectable order cell with no delete block. Those orders are chosen,
    // not deleted, and removeOrderItem skips JieJiang anyway.
    if (type == 1) {
        auto *cell =
            static_cast<HLRedeemChooseOrderCell *>(table->dequeueReusableCell(kChooseOrderCell, path));
        cell->configOrderCell(group->orders.at(path.row), type);
        return cell;
    }
    if (group->isOrderType()) {
        auto *cell = static_cast<HLRedeemOrderCell *>(table->dequeueReusableCell(kOrderCell, path));
        cell->configOrderCell(group->orders.at(path.row), type);
        // The block is set again on each dequeue. A reused cell therefore always deletes the order
        // it now shows.
        cell->didClickDeleteBtnBlock =
            platform::guard(this, [this](const HLRedeemOrderRef &order) { removeOrderItem(order); });
        return cell;
    }
    auto *cell = static_cast<HLRedeemGiftCell *>(table->dequeueReusableCell(kGiftCell, path));
    cell->configGiftCell(group->gifts.at(path.row), type);
    cell->didClickDeleteBtnBlock = platform::guard(
        this, [this](const HLRedeemGiftRef &gift, quint64 groupType) { deleteGiftFromRow(gift, groupType); });
    return cell;
}

void HLRedeemListController::deleteGiftFromRow(const HLRedeemGiftRef &gift, quint64 groupType) {
    if (!asksBeforeDeletingGifts(listType_)) {
        removeGiftItem(gift, groupType);
        return;
    }
    auto *alert = new OVAlertView(u"删除该礼品是否确定?"_s, QString(),
                                  platform::guard(this,
                                                  [this, gift, groupType](OVAlertView *, bool, qint64 index) {
                                                      // The gift is removed only on index 1. Any other
                                                      // button leaves the list as it is.
                                                      if (index == 1) removeGiftItem(gift, groupType);
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemListController::didSelectRow(platform::IndexPath path) {
    if (listType_ != JieJiang || path.section >= dataList.size()) return;
    const HLRedeemGroupRef &group = dataList.at(path.section);
    // Header-only and out-of-range taps are ignored. Only orders can be toggled.
    if (!group->isOrderType() || path.row >= group->count()) return;
    HLRedeemOrderItem &order = *group->orders.at(path.row);
    order.isSelected = !order.isSelected;
    reloadTable();
    // Selection feeds the JieJiang rule in configCommitEnable, so the bar is recomputed after
    // every toggle.
    configCommitEnable();
}

void HLRedeemListController::presentGroupList(const HLRedeemGroupRef &group) {
    HLRedeemListCtlDelegate *screen = delegate();
    // The scanner is stopped before the pop-up opens. listCtlDismissBlock asks the current
    // delegate to start it again when the pop-up goes.
    if (screen) screen->shouldStopScanner();
    auto *card = new HLRedeemGroupListController();
    card->listType = listType_;
    card->groupItem = group;
    card->removeOrderBlock =
        platform::guard(this, [this](const HLRedeemOrderRef &order) { removeOrderItem(order); });
    card->removeGiftBlock = platform::guard(
        this, [this](const HLRedeemGiftRef &gift, quint64 groupType) { removeGiftItem(gift, groupType); });
    // The pop-up can change statuses in place, so this block only reloads the table and recomputes
    // the bar.
    card->configStatusBlock = platform::guard(this, [this] {
        reloadTable();
        configCommitEnable();
    });
    card->listCtlDismissBlock = platform::guard(this, [this] {
        if (HLRedeemListCtlDelegate *current = delegate()) current->shouldStartScanner();
    });
    platform::NavigationController *navigation = screen ? screen->fetchCurrentNavCtl() : nullptr;
    // Presents from the screen's navigation controller when there is one. Otherwise, or with no
    // delegate, it presents from this controller.
    platform::ViewController *presenter =
        navigation ? static_cast<platform::ViewController *>(navigation) : this;
    presenter->presentViewController(card, false);
}

QString HLRedeemListController::fairIds() const {
    HLRedeemListCtlDelegate *screen = delegate();
    // With no delegate, the fair id list is empty.
    return screen ? screen->currentFireIds() : QString();
}

void HLRedeemListController::didClickCommitBtn() {
    // One commit at a time, and none while the screen is busy, whatever the waiting HUD does with the taps.
    if (committing_.busy()) return;
    // The delegate can hold the commit while a look-up or another commit is out. In that case the
    // tap is simply dropped.
    if (HLRedeemListCtlDelegate *screen = delegate(); screen && screen->shouldHoldCommit()) return;
    const std::optional<OVBaseReq::RedeemCommit> commit = HLRedeemCommitRequest::commitParams(
        listType_, dataList, ticketItem ? ticketItem->ticketNum : QString(), fairIds());
    // commitParams can refuse to build a request. The guard is taken only after that, so a refused
    // build leaves it free.
    if (!commit || !committing_.begin()) return;
    hl_showActivity(view());
    requests_.own(OVBaseReq::redeemCommit(
        *commit, committing_.end(platform::guard(
                     this, [this, sent = commit->paramer](bool success, int code, bool announce,
                                                          const QString &message) {
                         handleCommitReply(success, code, announce, message, sent);
                     }))));
}

void HLRedeemListController::handleCommitReply(bool success, int code, bool announce, const QString &message,
                                               const QVariantMap &sent) {
    // Code 112 skips the normal HUD handling. It shows 无权限, and after that the delegate is asked
    // to leave the screen.
    if (!success && code == 112) {
        hl_showError(view(), u"无权限"_s, platform::guardOnce(this, [this] {
                         if (HLRedeemListCtlDelegate *screen = delegate())
                             screen->shouldPopWithAccessDisable();
                     }));
        return;
    }
    hl_hideHUD(view());
    if (!success) {
        hl_showMessageWithGestureEnable(view(), message);
        return;
    }
    // The server's announce flag counts only on Redeem and IOU. Every other tab takes the plain
    // done alert.
    announce = announce && (listType_ == Redeem || listType_ == IOU);
    if (HLRedeemListCtlDelegate *screen = delegate()) {
        if (announce) {
            // The ticket and orders as sent: nothing enters the list while its commit is out, but the
            // question must never carry another ticket.
            screen->shouldDisplaySuccessAlertCtl(
                1, {{u"num"_s, sent.value(u"num"_s)}, {u"order_num"_s, sent.value(u"order_num"_s)}});
        } else {
            screen->shouldDisplaySuccessAlertCtl(0, {});
        }
    }
    // The list is cleared only after a success. On failure, the records stay so that the staff
    // member can try again.
    clearAllData();
}

void HLRedeemListController::reqForOnceRedeemWithOrderItem(const HLRedeemOrderRef &order) {
    // The staff member hears nothing of this report and the list keeps the order whatever comes back, so
    // it is left to run when the list goes: the server must hear of the order all the same.
    OVBaseReq::redeemCommit(HLRedeemCommitRequest::onceRedeemParams(
                                listType_, *order, ticketItem ? ticketItem->ticketNum : QString(), fairIds()),
                            [](bool, int, bool, const QString &) {});
}
