/*
 * Manages the staff member's homeowner tickets. A fixed two-row top table takes a ticket number,
 * typed or scanned, and an activity (fair) picked from a popover; a paged bottom table lists the
 * matching customers. autoLoadData picks the first cached activity and searches at once while
 * refreshing the activity list quietly; with no cache, it fetches with a HUD and then searches. A
 * search freezes the chosen fair id and ticket number into searchFairId_ and searchTicketNo_, so
 * every later page uses the first page's filter. Each customer row's operate button opens a menu
 * leading to the edit screen. viewDidLoad's order matters: both tables exist before initData
 * reloads the top one and before autoLoadData can search.
 */
#include "customers/OVMyCustomerVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "customers/HomeownerResources.h"
#include "customers/OVCustomerEditVC.h"
#include "customers/OVCustomerListCell.h"
#include "customers/OVCustomerSearchCell.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "tickets/HLBarScanController.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QHash>

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

// The activity row's index in the top table, matching the order set in initData.
constexpr int kFairRow = 1;
// The number pad.
constexpr qint64 kNumberPad = 4;
const QColor kLineColor(222, 223, 225);

}  // namespace

OVMyCustomerVC::OVMyCustomerVC(QObject *parent) : platform::ViewController(parent) {
    // Resources are loaded in the constructor, before any view is built.
    loadHomeownerResources();
}

void OVMyCustomerVC::viewDidLoad() {
    configNavigationItem();
    createUI();
    initData();
    autoLoadData();
}

void OVMyCustomerVC::configNavigationItem() {
    setTitle(u"我的业主管理"_s);
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { addCustomerHandle(); }, platform::Image::named(u"OV_Navbar_add_normal"_s)));
}

void OVMyCustomerVC::addCustomerHandle() {
    view()->endEditing(true);
    if (navigationController()) navigationController()->pushViewController(new OVNewCustomerVC, true);
}

void OVMyCustomerVC::createUI() {
    view()->setBackgroundColor(Qt::white);
    createTopTable();
    createBottomTable();
}

void OVMyCustomerVC::createTopTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setScrollEnabled(false);
    table->setAllowsSelection(false);
    table->setRowHeight(60);
    ConstraintMaker::make(table)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(140);
    table->registerClass<OVCustomerInputCell>(OVCustomerInputCell::kReuseIdentifier);
    table->registerClass<OVCustomerSearchCell>(OVCustomerSearchCell::kReuseIdentifier);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(topDataSource.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return topCell(tv, path);
    };
    table->delegate.heightForHeader = [](platform::TableView *, int) { return 10.0; };
    table->delegate.viewForHeader = [](platform::TableView *, int) {
        return new platform::View(QRectF(0, 0, platform::DeviceInfo::screenSize().width(), 10));
    };
    topTableView = table;
}

platform::TableViewCell *OVMyCustomerVC::topCell(platform::TableView *table, platform::IndexPath path) {
    // A model with isExistRightBtn gets the search cell with its search button; any other gets a
    // plain input cell.
    const std::shared_ptr<OVCustomerInputModel> &model = topDataSource.at(path.row);
    auto action = platform::guard(
        this, [this](const QString &methodS, const platform::IndexPath &) { runRowAction(methodS); });
    if (model->isExistRightBtn) {
        auto *cell = static_cast<OVCustomerSearchCell *>(
            table->dequeueReusableCell(OVCustomerSearchCell::kReuseIdentifier, path));
        cell->configCustomerInputCell(model, path);
        cell->didClickActBtnBlock = action;
        // Editing ends before newSearch reads the ticket row's text from its model.
        cell->didClickRigthBtnBlock = platform::guard(this, [this] {
            view()->endEditing(true);
            newSearch();
        });
        return cell;
    }
    auto *cell = static_cast<OVCustomerInputCell *>(
        table->dequeueReusableCell(OVCustomerInputCell::kReuseIdentifier, path));
    cell->configCustomerInputCell(model, path);
    cell->didClickActBtnBlock = action;
    cell->didInputEndEditingBlock =
        platform::guard(this, [](const std::shared_ptr<OVCustomerInputModel> &row, const QString &text) {
            // Empty text is stored as a null QString.
            if (row) row->text = text.isEmpty() ? QString() : text;
        });
    return cell;
}

void OVMyCustomerVC::createBottomTable() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setRowHeight(190);
    ConstraintMaker::make(table)
        .top(topTableView->anchors().bottom)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    table->registerClass<OVCustomerListCell>(OVCustomerListCell::kReuseIdentifier);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(bottomDataSource.size());
    };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<OVCustomerListCell *>(
            tv->dequeueReusableCell(OVCustomerListCell::kReuseIdentifier, path));
        cell->configCustomerListCellWithModel(bottomDataSource.at(path.row));
        cell->didClickOperateBtnBlock = platform::guard(this, [this](const OVCustomerModel &customer) {
            operateCustomer = customer;
            // The cell passes back only the model, so the row is found by matching both mId and
            // contacts_id. The first match anchors the menu, and no match shows nothing.
            for (qsizetype i = 0; i < bottomDataSource.size(); ++i)
                if (bottomDataSource.at(i).mId == customer.mId &&
                    bottomDataSource.at(i).contacts_id == customer.contacts_id) {
                    showOptionViewForOperateCustomer(int(i));
                    return;
                }
        });
        return static_cast<platform::TableViewCell *>(cell);
    };
    table->delegate.didSelectRow = [](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
    };
    bottomTableView = table;
    // The empty placeholder shows until the first page arrives.
    vq_showPlaceholderViewWithType(table, 2, u"暂无内容"_s, {});
    HLPagedList::Settings settings;
    settings.loadingCover = HLPagedList::LoadingCover::WhenEmpty;
    settings.emptyTitle = u"暂无数据"_s;
    settings.toastsLoadMoreFailure = true;
    paging = new HLPagedList(this, table, settings,
                             [this](const HLPagedList::Page &page) { return requestPage(page); });
}

void OVMyCustomerVC::initData() {
    // The ticket-number row; the activity row follows, and the order gives kFairRow.
    ovTicketItem = OVCustomerInputModel::factoryCustomerInputModel(
        OVCustomerInputCell::kTicketNumberTitle, {}, true, u"OV_MyCustomer_scan"_s,
        u"OV_MyCustomer_scan_hign"_s, u"didClickSannerBtn"_s);
    ovTicketItem->keyboardType = kNumberPad;
    ovTicketListItem = OVCustomerInputModel::factoryCustomerInputModel(
        u"活动名称"_s, {}, true, u"OV_MyCustomer_Arrow_Normal"_s, u"OV_MyCustomer_Arrow_High"_s,
        u"didClickActivityListBtn"_s, true, u"OV_MyCustomer_Search_Normal"_s, u"OV_MyCustomer_Search_High"_s);
    topDataSource = {ovTicketItem, ovTicketListItem};
    topTableView->reloadData();
}

void OVMyCustomerVC::autoLoadData() {
    const std::optional<QList<OVActivityListModel>> cached = OVActivityListArchive::limitActivityList();
    if (cached && !cached->isEmpty()) {
        chooseFair(cached->first());
        newSearch();
        // A quiet refresh with showHud false only hides the HUD on success: no popover and no
        // second search.
        requestForActivityListWithShowHud(false, false);
        return;
    }
    // No cached activities: fetch with a HUD, then pick the first one and search.
    requestForActivityListWithShowHud(true, true);
}

void OVMyCustomerVC::chooseFair(const OVActivityListModel &fair) {
    ovTicketListItem->activityItem = fair;
    ovTicketListItem->text = fair.fair_name;
    topTableView->reloadData();
}

void OVMyCustomerVC::newSearch() {
    startSearchListWithIsAdd(false);
}

void OVMyCustomerVC::runRowAction(const QString &methodS) {
    // A row names its action; only this screen's own row actions answer to a name.
    static const QHash<QString, void (OVMyCustomerVC::*)()> actions = {
        {u"didClickActivityListBtn"_s, &OVMyCustomerVC::didClickActivityListBtn},
        {u"didClickSannerBtn"_s, &OVMyCustomerVC::didClickSannerBtn},
    };
    // An unknown name yields a null member pointer and is ignored.
    if (const auto action = actions.value(methodS)) (this->*action)();
}

void OVMyCustomerVC::requestForActivityListWithShowHud(bool showHud, bool isAutoSearch) {
    if (showHud) hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    OVActivityListArchive::refreshLimitActivityList(platform::guard(
        this, [this, showHud, isAutoSearch](bool success, const QList<OVActivityListModel> &list,
                                            const QString &message) {
            if (!success) {
                // Errors show only when a HUD was shown; a quiet refresh fails silently.
                if (showHud) hl_showError(view(), message);
                return;
            }
            hl_hideHUD(view());
            // Cases: (true, true) picks the first fair and searches; (true, false) opens the
            // popover; showHud false stops here.
            if (!showHud) return;
            if (!isAutoSearch) {
                showOptionView(list);
                return;
            }
            // An empty fetched list leaves the activity unchosen and searches nothing.
            if (list.isEmpty()) return;
            chooseFair(list.first());
            newSearch();
        }));
}

void OVMyCustomerVC::didClickActivityListBtn() {
    view()->endEditing(true);
    const std::optional<QList<OVActivityListModel>> cached = OVActivityListArchive::limitActivityList();
    if (cached && !cached->isEmpty()) {
        showOptionView(*cached);
        return;
    }
    requestForActivityListWithShowHud(true, false);
}

void OVMyCustomerVC::showOptionView(const QList<OVActivityListModel> &list) {
    if (list.isEmpty()) {
        hl_showError(view(), u"暂无活动"_s);
        return;
    }
    // The activity row's button is set to its open state; select and dismiss set it back.
    animateCellWithNormal(false);
    optionDataSource = list;
    defaultCell();
    platform::TableViewCell *anchor = topTableView->cellForRow(platform::IndexPath{0, kFairRow});
    // If the activity row's cell is not available, the popover is not shown.
    if (!anchor) return;
    // The popover spans the screen less 30.
    optionSelectView->showFromView(anchor, platform::DeviceInfo::screenSize().width() - 30, 0.5);
}

void OVMyCustomerVC::defaultCell() {
    // The popover is built once and reused; its rows read optionDataSource, which showOptionView
    // sets before each showing.
    if (optionSelectView) return;
    auto *list = new platform::PopoverList(this);
    list->setScreenMargin(0);
    list->tableView()->setRowHeight(50);
    list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    list->tableView()->setSeparatorColor(kLineColor);
    list->tableView()->setSeparatorInset({});
    list->numberOfRows = [this] { return int(optionDataSource.size()); };
    list->titleForRow = [this](int row) {
        return row < optionDataSource.size() ? optionDataSource.at(row).fair_name : QString();
    };
    list->didSelectRow = [this](int row) {
        animateCellWithNormal(true);
        // The popover's row is range-checked before picking a fair.
        if (row >= 0 && row < optionDataSource.size()) chooseFair(optionDataSource.at(row));
    };
    list->didDismiss = [this] { animateCellWithNormal(true); };
    optionSelectView = list;
}

void OVMyCustomerVC::animateCellWithNormal(bool normal) {
    if (auto *cell =
            qobject_cast<OVCustomerSearchCell *>(topTableView->cellForRow(platform::IndexPath{0, kFairRow})))
        cell->animateActBtnWithNormal(normal);
}

void OVMyCustomerVC::didClickSannerBtn() {
    view()->endEditing(true);
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = scanTypeCode(ScanType::HandBack);
    scanner->scanFinishBlock = platform::guard(this, [this](const QString &text) {
        // The scanned code replaces the ticket text, and the reload shows it.
        ovTicketItem->text = text;
        topTableView->reloadData();
    });
    if (navigationController()) navigationController()->pushViewController(scanner, true);
}

void OVMyCustomerVC::startSearchListWithIsAdd(bool isAdd) {
    if (isAdd) {
        // Loading more goes straight to HLPagedList and keeps the frozen filter.
        paging->loadMore();
        return;
    }
    // A new search needs a chosen activity; without one, the list and the filter stay as they
    // were.
    if (ovTicketListItem->activityItem.mId.isEmpty()) {
        hl_showError(view(), u"请选择活动类型"_s);
        return;
    }
    searchFairId_ = ovTicketListItem->activityItem.mId;
    searchTicketNo_ = ovTicketItem->text;
    // The old rows are cleared and shown empty before the first page is asked for.
    bottomDataSource.clear();
    bottomTableView->reloadData();
    paging->reload();
}

platform::net::TaskPtr OVMyCustomerVC::requestPage(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::customerReqForMyTicketListWithFair_id(
        searchFairId_, searchTicketNo_, int(page.number),
        platform::guard(this, [this, page](bool success, int, int pageSize,
                                           const QList<OVCustomerModel> &list, const QString &message) {
            // A failed page goes to HLPagedList with the server's message.
            if (!success) return paging->failed(page, message);
            paging->arrived(
                page,
                [&] {
                    // A loaded-more page appends; a first page replaces the list.
                    if (page.isAdd)
                        bottomDataSource.append(list);
                    else
                        bottomDataSource = list;
                    return list.size();
                },
                pageSize);
        })));
}

void OVMyCustomerVC::showOptionViewForOperateCustomer(int index) {
    operateCustomerDefaultCell();
    auto *cell =
        qobject_cast<OVCustomerListCell *>(bottomTableView->cellForRow(platform::IndexPath{0, index}));
    // If the row's cell is not available, no menu is shown.
    if (!cell) return;
    operateCustomerView->showFromView(cell->operateBtn, 140, 0.5);
}

void OVMyCustomerVC::operateCustomerDefaultCell() {
    if (operateCustomerView) return;
    // The menu is built once and has a single entry.
    operateCustomerDataSource = {u"业主信息维护"_s};
    auto *menu = new platform::PopoverList(this);
    menu->setScreenMargin(10);
    menu->tableView()->setRowHeight(35);
    menu->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    menu->tableView()->setSeparatorColor(kLineColor);
    menu->tableView()->setSeparatorInset({});
    menu->numberOfRows = [this] { return int(operateCustomerDataSource.size()); };
    // value returns an empty string for a row out of range.
    menu->titleForRow = [this](int row) { return operateCustomerDataSource.value(row); };
    menu->didSelectRow = [this](int row) {
        // Row 0 is the only entry: homeowner information editing.
        if (row == 0) operateCustomerForCustomerEidt();
    };
    operateCustomerView = menu;
}

void OVMyCustomerVC::operateCustomerForCustomerEidt() {
    // operateCustomer is set only when an operate button is tapped; before that, nothing happens.
    if (!operateCustomer) return;
    auto *edit = new OVCustomerEditVC;
    // The edit screen is given the customer's contacts_id.
    edit->setCustomer_id(operateCustomer->contacts_id);
    if (navigationController()) navigationController()->pushViewController(edit, true);
}
