/*
 * Screen of a staff member's shuttle-bus homeowners for a chosen fair and day. It loads the fair
 * list once, picks the first fair and that fair's first day, then pages the bus's homeowners
 * through HLPagedList; each page request reads the current choice. Choosing another fair or day
 * from the popover lists reloads the paging from its first page. selectedFairRow_ and
 * selectedDateRow_ index fairItems and the chosen fair's dateItems, and the two accessors give
 * nothing for an index out of range. Each row's call button asks the server for a virtual number
 * and dials it.
 */
#include "visits/OVBusTransferController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "platform/foundation/Scheduler.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "visits/OVBusTransferCell.h"
#include "visits/VisitChooserField.h"

using namespace Qt::StringLiterals;

namespace {

// Shown alone until a first page arrives, then followed by the bus name.
const QString kBusLinePrefix = u"您负责的大巴车："_s;
const QString kEmpty = u"暂无数据"_s;

}  // namespace

OVBusTransferController::OVBusTransferController(QObject *parent) : platform::ViewController(parent) {}

void OVBusTransferController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setTitle(u"我的业主管理"_s);
    setupViews();
    // Paging starts from the fair-list reply, so the first page already carries the chosen fair
    // and day.
    requestFairList();
}

void OVBusTransferController::setupViews() {
    platform::View *root = view();
    dateField = visitChooserField();
    activityField = visitChooserField();
    // Both fields only open lists: this delegate refuses their editing.
    for (platform::TextField *field : {activityField.data(), dateField.data()}) {
        field->setTextColor(textLightGrayColor());
        field->setDelegate(this);
        root->addSubview(field);
    }
    platform::ConstraintMaker::make(dateField)
        .top(root->safeArea().top, 15)
        .right(root->safeArea().right, -15)
        .width(120)
        .height(44);
    platform::ConstraintMaker::make(activityField)
        .top(root->safeArea().top, 15)
        .left(root->safeArea().left, 15)
        .right(dateField->anchors().left, -10)
        .height(44);

    tipLabel = new platform::Label(kBusLinePrefix);
    tipLabel->setFont(platform::Font::boldSystem(17));
    root->addSubview(tipLabel);
    platform::ConstraintMaker::make(tipLabel)
        .top(activityField->anchors().bottom, 15)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15);

    setupTableView();
    root->addSubview(aTableView);
    platform::ConstraintMaker::make(aTableView)
        .top(tipLabel->anchors().bottom, 15)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(root->safeArea().bottom);
}

void OVBusTransferController::setupTableView() {
    aTableView = new platform::TableView(platform::TableView::Style::Plain);
    aTableView->setTableFooterView(new platform::View());
    aTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // One fixed height for every row, computed from the cell's own layout.
    aTableView->setRowHeight(OVBusTransferCell::rowHeight());
    aTableView->setAlwaysBounceVertical(true);
    aTableView->registerClass<OVBusTransferCell>(OVBusTransferCell::kIdentifier);
    aTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(customers.size());
    };
    aTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVBusTransferCell *>(
            table->dequeueReusableCell(OVBusTransferCell::kIdentifier, path));
        // Copied, so the call handler keeps this record even after a reload replaces customers.
        const OVBusCustomer customer = customers.at(path.row);
        cell->configForCustomer(customer);
        cell->callHandle = platform::guard(this, [this, customer] { callCustomer(customer); });
        return cell;
    };
    HLPagedList::Settings settings;
    // Pages of 30 rows, the size sent under the key "rowCount".
    settings.pageSize = 30;
    settings.sizeKey = u"rowCount"_s;
    settings.pullToRefresh = true;
    settings.emptyTitle = kEmpty;
    settings.emptyInsets = {40, 0, 0, 0};
    settings.failure = HLPagedList::Failure::Toast;
    settings.toastsLoadMoreFailure = true;
    // The helper asks for each page through requestPage.
    paging = new HLPagedList(this, aTableView, settings,
                             [this](const HLPagedList::Page &page) { return requestPage(page); });
}

std::optional<OVFairItem> OVBusTransferController::selectedFairItem() const {
    // Any index outside fairItems, as before the fair list arrives, means no fair is chosen.
    if (selectedFairRow_ < 0 || selectedFairRow_ >= fairItems.size()) return std::nullopt;
    return fairItems.at(selectedFairRow_);
}

std::optional<OVFairDateItem> OVBusTransferController::selectedDateItem() const {
    const std::optional<OVFairItem> fair = selectedFairItem();
    // There is no day without a fair, and an out-of-range day index gives none.
    if (!fair || selectedDateRow_ < 0 || selectedDateRow_ >= fair->dateItems.size()) return std::nullopt;
    return fair->dateItems.at(selectedDateRow_);
}

void OVBusTransferController::requestFairList() {
    hl_showActivityMessage(view(), u"获取数据……"_s);
    requests_.own(OVBaseReq::getPickCarFairListWithParamer(
        {},
        platform::guard(this, [this](bool success, const QList<OVFairItem> &list, const QString &message) {
            if (!success) {
                // On failure the error is shown and no page is requested.
                hl_showError(view(), message);
                return;
            }
            fairItems = list;
            // With an empty list no fair is chosen, and the page is still requested, with neither
            // fair_id nor time.
            if (!fairItems.isEmpty()) selectFair(0);
            // The waiting message stays up until the page's reply.
            loadData();
        })));
}

void OVBusTransferController::selectFair(qsizetype row) {
    selectedFairRow_ = row;
    // Unchecked here: callers pass 0 on a non-empty list, or a row already checked in
    // didSelectRow.
    const OVFairItem &fair = fairItems.at(row);
    activityField->setText(fair.fairName);
    // A new fair starts on its first day, or on no day if it has none, which also clears the date
    // field.
    selectedDateRow_ = fair.dateItems.isEmpty() ? -1 : 0;
    dateField->setText(fair.dateItems.isEmpty() ? QString() : fair.dateItems.first().key);
}

bool OVBusTransferController::textFieldShouldBeginEditing(platform::TextField *field) {
    // After the touch that asked has ended: a list that appears under a finger still pressed would
    // take its release.
    const bool isFair = field == activityField;
    platform::dispatch::main(this, [this, isFair] {
        if (isFair)
            displayActivityListIfNeeded();
        else
            displayDateListIfNeeded();
    });
    // Returning false keeps the field from editing, so it acts as a button for its list.
    return false;
}

platform::PopoverList *OVBusTransferController::makeOptionList() {
    auto *list = new platform::PopoverList(this);
    list->tableView()->setRowHeight(40);
    list->tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    list->tableView()->setSeparatorColor(QColor(222, 223, 225));
    list->setContentInsets({});
    return list;
}

void OVBusTransferController::displayActivityListIfNeeded() {
    if (fairItems.isEmpty()) return;
    // Built on the first show and kept; its callbacks read fairItems at call time, so a later list
    // needs no rebuild.
    if (!activityListView) {
        activityListView = makeOptionList();
        activityListView->numberOfRows = [this] { return int(fairItems.size()); };
        activityListView->titleForRow = [this](int row) {
            return row < fairItems.size() ? fairItems.at(row).fairName : QString();
        };
        activityListView->didSelectRow = [this](int row) {
            if (row < 0 || row >= fairItems.size()) return;
            // The field is set even for the current row; only a different row changes the choice
            // and reloads.
            activityField->setText(fairItems.at(row).fairName);
            if (row == selectedFairRow_) return;
            selectFair(row);
            hl_showActivity(view());
            // loadData restarts the paging, and the first page's reply hides this activity.
            loadData();
        };
    }
    activityListView->showFromView(activityField, activityField->frame().width(), 0.5);
}

void OVBusTransferController::displayDateListIfNeeded() {
    const std::optional<OVFairItem> fair = selectedFairItem();
    if (!fair || fair->dateItems.isEmpty()) return;
    if (!dateListView) {
        dateListView = makeOptionList();
        // Reads the fair chosen at call time, so one date list serves whichever fair is selected
        // when it shows.
        const auto days = [this] {
            const std::optional<OVFairItem> chosen = selectedFairItem();
            return chosen ? chosen->dateItems : QList<OVFairDateItem>();
        };
        dateListView->numberOfRows = [days] { return int(days().size()); };
        dateListView->titleForRow = [days](int row) {
            const QList<OVFairDateItem> list = days();
            return row < list.size() ? list.at(row).key : QString();
        };
        dateListView->didSelectRow = [this, days](int row) {
            const QList<OVFairDateItem> list = days();
            if (row < 0 || row >= list.size()) return;
            dateField->setText(list.at(row).key);
            if (row == selectedDateRow_) return;
            // The day changes but the fair stays, so only the time sent with the next pages
            // changes.
            selectedDateRow_ = row;
            hl_showActivity(view());
            loadData();
        };
    }
    dateListView->showFromView(dateField, dateField->frame().width(), 0.5);
}

void OVBusTransferController::loadData() {
    paging->reload();
}

void OVBusTransferController::loadMoreData() {
    paging->loadMore();
}

// The choice only changes through loadData, so every page of a list asks with the choice it began with.
platform::net::TaskPtr OVBusTransferController::requestPage(const HLPagedList::Page &page) {
    // Starts from the helper's own page parameters and adds the current choice; when no fair or
    // day is chosen, that key is left out.
    QVariantMap params = page.params;
    if (const std::optional<OVFairItem> fair = selectedFairItem()) params.insert(u"fair_id"_s, fair->fairId);
    if (const std::optional<OVFairDateItem> day = selectedDateItem()) params.insert(u"time"_s, day->value);
    return requests_.own(OVBaseReq::getBusCustomersWithParamer(
        params, platform::guard(this, [this, page](bool success, const QJsonArray &rows,
                                                   const QString &busName, const QString &message) {
            // The failure goes to the helper; its settings ask for a toast, including for a failed
            // further page.
            if (!success) return paging->failed(page, message);
            // This function returns the page's row count to the helper.
            paging->arrived(page, [&] {
                hl_hideHUD(view());
                const QList<OVBusCustomer> pageRows = platform::mapArray<OVBusCustomer>(rows);
                // A further page appends; a first page replaces the list and puts the bus name in
                // the tip.
                if (page.isAdd) {
                    customers.append(pageRows);
                } else {
                    customers = pageRows;
                    tipLabel->setText(kBusLinePrefix + busName);
                }
                return pageRows.size();
            });
        })));
}

void OVBusTransferController::callCustomer(const OVBusCustomer &customer) {
    // While a number request is still out, another tap sends nothing.
    if (!calling_.begin()) return;
    // The reply needs nothing of the screen, so the screen does not end it: the number is dialled even
    // when the screen has closed meanwhile, as a call asked for should be.
    OVBaseReq::getCustomerVirtualNumWithParamer(
        {{u"contacts_id"_s, customer.contactsId}},
        calling_.end([](bool, const QString &virtualNum, const QString &) {
            // The success flag and message are ignored; an empty number, as on failure, dials
            // nothing.
            if (!virtualNum.isEmpty()) platform::system::dial(virtualNum);
        }));
}
