/*
 * Runs the form for a new outreach ticket: a paper/electronic segmented control sits above a
 * grouped table of five sections, whose rows are shared OVCustomerInputModel objects kept in
 * dataSource. The row callbacks go through rowAt and indexPathOf, which turn table paths into
 * models and back, and leave out the ticket-number row while the electronic segment is selected. A
 * row button names an action string, and runRowAction maps that string to a member; option pickers
 * go through optionList_ and "完成" goes through submission_, and both call back into this screen
 * through the lambdas given in the constructor. A ticket number that is typed or scanned starts a
 * server look-up, and its answer shows as a red footer under the first section; a serial number
 * makes sure only the latest answer shows. ticketParameters turns the rows into the parameters of
 * the creation request.
 */
#include "customers/OVNewCustomerVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "customers/HLCustomChannelListController.h"
#include "customers/HLCustomSourceListController.h"
#include "customers/HomeownerResources.h"
#include "customers/OVSourceSelectCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QHash>
#include <limits>

using platform::ConstraintMaker;
using platform::IndexPath;
using namespace Qt::StringLiterals;

namespace {

constexpr double kRowHeight = 60;
constexpr double kLastInfoRowHeight = 100;
// A collapsed row keeps a small positive height rather than zero; the gift row uses it while the
// gift switch is off.
constexpr double kHiddenRowHeight = 0.01;
// The smallest positive normal double; sections that have no header or footer return it instead of
// zero.
constexpr double kLeastHeight = std::numeric_limits<double>::min();
// The keyboard type given to the ticket-number and phone rows.
constexpr qint64 kNumberPad = 4;
const QString kArrowNormal = u"OV_MyCustomer_Arrow_Normal"_s;
const QString kArrowHigh = u"OV_MyCustomer_Arrow_High"_s;
// Serves both as the reuse identifier of the plain cell for the source row and as that cell's own
// identifier.
const QString kCustomSourceId = u"customSourceId"_s;
const QString kCustomSourceTitle = u"客户来源"_s;

// The label is 30 high and inset 20 from the left of parent, matching the 30-high headers; the
// caller picks the width, which leaves room on the right, such as for the gift switch.
platform::Label *headerLabel(const QString &text, double width, const QColor &color, platform::View *parent) {
    auto *label = new platform::Label(text, parent);
    label->setFrame(QRectF(20, 0, width, 30));
    label->setFont(platform::Font::system(18));
    label->setTextColor(color);
    return label;
}

}  // namespace

// The parts hold this screen's pointer for no longer than they live: they are its members.
OVNewCustomerVC::OVNewCustomerVC(QObject *parent)
    : platform::ViewController(parent),
      optionList_({.operatedRow = [this] { return rowAt(operateIndexPath); },
                   .operatedCell = [this] { return mTableView->cellForRow(operateIndexPath); },
                   .reload = [this] { mTableView->reloadData(); }}),
      submission_({.screen = this,
                   .missingEntry = [this] { return missingEntry(); },
                   .phone = [this] { return ovPhoneItem->text; },
                   .isElectronic = [this] { return isElectronic(); },
                   .ticketParameters = [this] { return ticketParameters(); }}) {}

// Segment 1 is "电子票", as created in createUI. Before createUI runs, or once the control is gone
// (the QPointer is then null), the ticket counts as paper.
bool OVNewCustomerVC::isElectronic() const {
    return segmentCtl && segmentCtl->selectedSegmentIndex() == 1;
}

// With an electronic ticket the ticket section shows two rows over three models: row 0 gives index
// 0 (the fair), and row 1 skips to index 2 (the ticket type). A section or row out of range gives
// nullptr, so callers compare against a null Row.
OVNewCustomerVC::Row OVNewCustomerVC::rowAt(const IndexPath &path) const {
    if (path.section < 0 || path.section >= dataSource.size()) return nullptr;
    const QList<Row> &rows = dataSource.at(path.section);
    int row = path.row;
    if (path.section == TicketSection && isElectronic() && row >= 1) ++row;
    return row >= 0 && row < rows.size() ? rows.at(row) : nullptr;
}

// The inverse of rowAt: with an electronic ticket, the ticket type at index 2 comes back as row 1.
// A model that is in no section gives a default IndexPath.
IndexPath OVNewCustomerVC::indexPathOf(const Row &model) const {
    for (int s = 0; s < dataSource.size(); ++s) {
        int row = int(dataSource.at(s).indexOf(model));
        if (row < 0) continue;
        if (s == TicketSection && isElectronic() && row >= 1) --row;
        return {s, row};
    }
    return {};
}

// createUI has to run before initData, because initData fills dataSource and reloads mTableView,
// which createUI makes.
void OVNewCustomerVC::viewDidLoad() {
    // The rows' scan, place and arrow pictures.
    loadHomeownerResources();
    view()->setBackgroundColor(Qt::white);
    setPrefersNavigationBarHidden(false);
    configNavigationItem();
    createUI();
    initData();
    requestForActivityListWithShowHud(false);
    requestForActionValuesWithShowHud(false, {});
    requestGiftAndChannelData(true, false);
    // The handler runs for each posting of the channel list's selection notification, for as long
    // as the observer stays registered.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, HLCustomChannelListController::kSelectNotification,
        [this](const QVariant &object) { didSelectSourceChannelHandle(object); });
}

void OVNewCustomerVC::configNavigationItem() {
    setTitle(u"新增外推票"_s);
    navigationItem()->setLeftBarButtonItem(itemWithTarget(
        this, [this] { cancelHandle(); }, u"取消"_s));
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { doneHandle(); }, u"完成"_s));
}

// Leaves the form without sending anything; if there is no navigation controller, nothing happens.
void OVNewCustomerVC::cancelHandle() {
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

// The form opens on the paper segment (index 0). The table is pinned 5 points below the segment
// control and fills the rest of the view.
void OVNewCustomerVC::createUI() {
    segmentCtl = new platform::SegmentedControl({u"纸质票"_s, u"电子票"_s}, view());
    segmentCtl->setSelectedSegmentIndex(0);
    segmentCtl->setBackgroundColor(Qt::white);
    segmentCtl->setTintColor(QColor(24, 180, 237));
    for (int i = 0; i < segmentCtl->numberOfSegments(); ++i) {
        platform::Button *segment = segmentCtl->segmentButton(i);
        segment->setFont(platform::Font::system(16));
        segment->setTitleColor(Qt::black, platform::Button::Normal);
        segment->setTitleColor(Qt::black, platform::Button::Selected);
    }
    ConstraintMaker::make(segmentCtl)
        .top(view()->anchors().top, 20)
        .centerX(view()->anchors().centerX)
        .width(180)
        .height(36);
    // The row count and the rowAt mapping of the ticket section both depend on the segment, so a
    // change has to reload the table.
    connect(segmentCtl, &platform::SegmentedControl::valueChanged, this,
            &OVNewCustomerVC::segmentChangeHandle);

    mTableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    mTableView->setBackgroundColor(Qt::white);
    mTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    ConstraintMaker::make(mTableView)
        .top(segmentCtl->anchors().bottom, 5)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    configureTable();
}

void OVNewCustomerVC::initData() {
    payTypeArray = OVPayTypeModel::payTypes();
    const auto row = [](const QString &title, const QString &text, const QString &normal, const QString &high,
                        const QString &methodS) {
        // A row is clickable only when it names an action; an empty methodS gives a plain input
        // row.
        return OVCustomerInputModel::factoryCustomerInputModel(title, text, !methodS.isEmpty(), normal, high,
                                                               methodS);
    };
    const auto listRow = [&](const QString &title, const QString &methodS) {
        return row(title, u""_s, kArrowNormal, kArrowHigh, methodS);
    };

    const std::optional<QList<OVActivityListModel>> fairs = OVActivityListArchive::activityList();
    // The first fair in the cached activity list is preselected; if no list is cached, or the list
    // is empty, an empty model is used, and missingEntry then reports that no fair is chosen.
    const OVActivityListModel firstFair = fairs && !fairs->isEmpty() ? fairs->first() : OVActivityListModel();
    ovTicketListItem = listRow(u"活动名称"_s, u"didClickActivityListBtn"_s);
    ovTicketListItem->text = firstFair.fair_name;
    ovTicketListItem->activityItem = firstFair;
    ovTicketItem = row(u"输入票号"_s, qrScanCodeS.isEmpty() ? QString() : qrScanCodeS,
                       u"OV_MyCustomer_scan"_s, u"OV_MyCustomer_scan_hign"_s, u"didClickSannerBtn"_s);
    // The scan row takes both typed and scanned numbers; a scan sets qrScanCodeS before loading,
    // and that value becomes the row's starting text.
    ovTicketItem->keyboardType = kNumberPad;
    ovTicketTypeItem = listRow(u"票的属性"_s, u"didClickTicketTypeBtn"_s);

    ovNameItem = row(u"姓名"_s, {}, {}, {}, {});
    ovNameItem->maxLimit = 5;
    ovPhoneItem = row(u"手机号"_s, {}, {}, {}, {});
    ovPhoneItem->keyboardType = kNumberPad;
    ovPhoneItem->maxLimit = 11;
    ovLocItem = row(u"地址"_s, {}, u"OV_MyCustomer_location"_s, u"OV_MyCustomer_location_hign"_s,
                    u"didClickLocationBtn"_s);
    ovMarkItem = row(u"备注"_s, {}, {}, {}, {});
    ovMarkItem->maxLimit = 200;
    ovAgeItem = listRow(u"业主年龄"_s, u"didClickAgeTypeBtn"_s);
    ovStarItem = listRow(u"业主星级"_s, u"didClickStarTypeBtn"_s);
    ovProcessItem = listRow(u"装修进度"_s, u"didClickProcessTypeBtn"_s);

    ovPayTypeItem = listRow(u"支付状态"_s, u"didClickPayTypeBtn"_s);
    // The pay row starts on the first pay type, so payTypes() must return at least one.
    ovPayTypeItem->payTypeItem = payTypeArray.first();
    ovPayTypeItem->text = payTypeArray.first().name;
    ovGiftItem = listRow(u"赠送礼品"_s, u"didClickGiftSelectBtn"_s);
    // The source row has no action name; a tap on it is handled in didSelectRow instead.
    ovCustomSourceItem = row(kCustomSourceTitle, {}, {}, {}, {});

    // A number brought by a scan is looked up at once, just as if it had been typed, so its kind
    // shows without any editing.
    if (!qrScanCodeS.isEmpty()) requestTicketInfo(qrScanCodeS);
    // The order of these lists must match the Section enum, because headers, footers and rowAt
    // switch on the section index.
    dataSource = {{ovTicketListItem, ovTicketItem, ovTicketTypeItem},
                  {ovNameItem, ovPhoneItem, ovLocItem, ovMarkItem, ovAgeItem, ovStarItem, ovProcessItem},
                  {ovPayTypeItem},
                  {ovGiftItem},
                  {ovCustomSourceItem}};
    mTableView->reloadData();
}

void OVNewCustomerVC::configureTable() {
    mTableView->registerCell(OVCustomerInputCell::kReuseIdentifier, [] { return new OVCustomerInputCell; });
    mTableView->registerCell(OVMarkInputCell::kReuseIdentifier, [] { return new OVMarkInputCell; });
    mTableView->registerCell(OVSourceSelectCell::kReuseIdentifier, [] { return new OVSourceSelectCell; });
    mTableView->registerCell(kCustomSourceId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Default, kCustomSourceId);
    });
    mTableView->dataSource.numberOfSections = [this](platform::TableView *) {
        return int(dataSource.size());
    };
    // One row fewer in the ticket section while electronic, to match the row that rowAt skips; any
    // other section keeps its count, and an unknown section gives 0.
    mTableView->dataSource.numberOfRows = [this](platform::TableView *, int section) {
        const int rows = int(dataSource.value(section).size());
        return section == TicketSection && isElectronic() ? rows - 1 : rows;
    };
    mTableView->dataSource.cellForRow = [this](platform::TableView *, IndexPath path) {
        return cellForRow(path);
    };
    mTableView->delegate.heightForRow = [this](platform::TableView *, IndexPath path) {
        return heightForRow(path);
    };
    // These heights must match the frames that headerForSection builds: the gift header is 50
    // while the switch is off and 30 while it is on.
    mTableView->delegate.heightForHeader = [this](platform::TableView *, int section) {
        switch (section) {
            case TicketSection:
                return 10.0;
            case OwnerSection:
            case PaySection:
                return 30.0;
            case GiftSection:
                return isGiftOn_ ? 30.0 : 50.0;
            default:
                return kLeastHeight;
        }
    };
    mTableView->delegate.viewForHeader = [this](platform::TableView *, int section) {
        return headerForSection(section);
    };
    // A 20-high footer exists only while ticket_name has text, which is the same condition
    // footerForSection uses.
    mTableView->delegate.heightForFooter = [this](platform::TableView *, int section) {
        return section == TicketSection && !ticket_name.isEmpty() ? 20.0 : kLeastHeight;
    };
    mTableView->delegate.viewForFooter = [this](platform::TableView *, int section) {
        return footerForSection(section);
    };
    // Only the custom source row reacts to a tap, and it pushes the source list; any other row is
    // just deselected.
    mTableView->delegate.didSelectRow = [this](platform::TableView *table, IndexPath path) {
        table->deselectRow(path, true);
        if (path.section != SourceSection || rowAt(path) != ovCustomSourceItem) return;
        if (platform::NavigationController *stack = navigationController())
            stack->pushViewController(new HLCustomSourceListController, true);
    };
}

// Cells are picked in this order: the custom source row, the note row, any row titled "来源", and
// then the general input cell for everything else.
platform::TableViewCell *OVNewCustomerVC::cellForRow(const IndexPath &path) {
    const Row model = rowAt(path);
    const QString title = model ? model->placeholderS : QString();
    if (model == ovCustomSourceItem) {
        platform::TableViewCell *cell = mTableView->dequeueReusableCell(kCustomSourceId, path);
        cell->textLabel()->setFont(platform::Font::boldSystem(15));
        // Once a channel is chosen, the title shows "客户来源-<source>-<channel>"; before that it
        // shows the bare title.
        cell->textLabel()->setText(
            selectedChannelItem
                ? u"客户来源-%1-%2"_s.arg(selectedChannelItem->sourceName, selectedChannelItem->name)
                : kCustomSourceTitle);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (model == ovMarkItem) {
        auto *cell = static_cast<OVMarkInputCell *>(
            mTableView->dequeueReusableCell(OVMarkInputCell::kReuseIdentifier, path));
        cell->configMarkInputCell(model, path);
        // Marks the note as touched, so ticketParameters sends ticket_note only after the note has
        // been edited.
        cell->didInputEndEditingBlock =
            platform::guard(this, [this](OVMarkInputCell *) { noteEdited_ = true; });
        return cell;
    }
    if (title == kSourceSelectTitle) {
        auto *cell = static_cast<OVSourceSelectCell *>(
            mTableView->dequeueReusableCell(OVSourceSelectCell::kReuseIdentifier, path));
        cell->configSourceSelectCell(model, path);
        cell->didClickSourceTypeBtnBlock =
            platform::guard(this, [this](const IndexPath &at) { didClickSourceTypeBtn(at); });
        cell->didClickSourceDataBtnBlock =
            platform::guard(this, [this](const IndexPath &at) { didClickSourceDataBtn(at); });
        return cell;
    }
    auto *cell = static_cast<OVCustomerInputCell *>(
        mTableView->dequeueReusableCell(OVCustomerInputCell::kReuseIdentifier, path));
    cell->configCustomerInputCell(model, path);
    cell->didClickActBtnBlock = platform::guard(
        this, [this](const QString &methodS, const IndexPath &at) { runRowAction(methodS, at); });
    // Only the ticket-number row reacts when editing ends: text starts a look-up, and an empty
    // field clears the kind shown along with any look-up still pending.
    cell->didInputEndEditingBlock = platform::guard(this, [this](const Row &edited, const QString &text) {
        if (edited != ovTicketItem) return;
        if (!text.isEmpty())
            requestTicketInfo(text);
        else
            forgetTicketInfo();
    });
    // The content, not the cell: the table still has to take the cell in, and a cell shown before that
    // would open a window of its own.
    cell->contentView()->setHidden(model == ovGiftItem && !isGiftOn_);
    return cell;
}

// The process row is the last one of the owner section and gets 100 instead of 60; while the
// switch is off, the gift row shrinks to the hidden height, which goes with its content being
// hidden in cellForRow.
double OVNewCustomerVC::heightForRow(const IndexPath &path) const {
    const Row model = rowAt(path);
    if (model == ovProcessItem) return kLastInfoRowHeight;
    if (model == ovGiftItem && !isGiftOn_) return kHiddenRowHeight;
    return kRowHeight;
}

// Builds a new view on each call. For the gift section this also makes a new switch, and
// giftSwitch then points at the latest one.
platform::View *OVNewCustomerVC::headerForSection(int section) {
    const double width = platform::DeviceInfo::screenSize().width();
    switch (section) {
        case TicketSection: {
            auto *band = new platform::View(QRectF(0, 0, width, 10));
            band->setBackgroundColor(Qt::white);
            return band;
        }
        case OwnerSection:
        case PaySection: {
            auto *header = new platform::View(QRectF(0, 0, width, 30));
            header->setBackgroundColor(Qt::white);
            platform::Label *label = headerLabel(section == OwnerSection ? u"业主信息"_s : u"支付状态"_s,
                                                 width - 40, Qt::black, header);
            label->setTextAlignment(Qt::AlignCenter);
            return header;
        }
        case GiftSection: {
            auto *header = new platform::View(QRectF(0, 0, width, isGiftOn_ ? 30 : 50));
            header->setBackgroundColor(Qt::white);
            headerLabel(u"是否赠送礼品"_s, width - 120, QColor(128, 128, 128), header);
            giftSwitch = new platform::Switch(header);
            const QSizeF size = giftSwitch->intrinsicContentSize();
            giftSwitch->setFrame(QRectF(width - 20 - size.width(), 1, size.width(), size.height()));
            giftSwitch->setOn(isGiftOn_);
            // The check on giftSwitch covers the case where the header, and the switch with it,
            // has already been destroyed.
            connect(giftSwitch, &platform::Switch::valueChanged, this, [this] {
                if (giftSwitch) switchAction(giftSwitch->isOn());
            });
            return header;
        }
        default:
            return nullptr;
    }
}

// The label is kept in ticketNameLabel_, so showTicketName can change its text without building
// the footer again; the QPointer becomes null when the footer is destroyed.
platform::View *OVNewCustomerVC::footerForSection(int section) {
    if (section != TicketSection || ticket_name.isEmpty()) return nullptr;
    const double width = platform::DeviceInfo::screenSize().width();
    auto *footer = new platform::View(QRectF(0, 0, width, 20));
    auto *label = new platform::Label(ticket_name, footer);
    label->setFrame(QRectF(29, 0, width - 30, 20));
    label->setTextColor(Qt::red);
    label->setFont(platform::Font::system(15));
    ticketNameLabel_ = label;
    return footer;
}

void OVNewCustomerVC::segmentChangeHandle() {
    mTableView->reloadData();
}

// operateIndexPath is set before the action runs, because optionList_ reads the operated row and
// cell through it. A name that is not in the table does nothing.
void OVNewCustomerVC::runRowAction(const QString &methodS, const IndexPath &indexPath) {
    // A row names its action; only this screen's own row actions answer to a name.
    static const QHash<QString, void (OVNewCustomerVC::*)()> actions = {
        {u"didClickActivityListBtn"_s, &OVNewCustomerVC::didClickActivityListBtn},
        {u"didClickSannerBtn"_s, &OVNewCustomerVC::didClickSannerBtn},
        {u"didClickTicketTypeBtn"_s, &OVNewCustomerVC::didClickTicketTypeBtn},
        {u"didClickLocationBtn"_s, &OVNewCustomerVC::didClickLocationBtn},
        {u"didClickAgeTypeBtn"_s, &OVNewCustomerVC::didClickAgeTypeBtn},
        {u"didClickStarTypeBtn"_s, &OVNewCustomerVC::didClickStarTypeBtn},
        {u"didClickProcessTypeBtn"_s, &OVNewCustomerVC::didClickProcessTypeBtn},
        {u"didClickPayTypeBtn"_s, &OVNewCustomerVC::didClickPayTypeBtn},
        {u"didClickGiftSelectBtn"_s, &OVNewCustomerVC::didClickGiftSelectBtn},
    };
    operateIndexPath = indexPath;
    if (const auto action = actions.value(methodS)) (this->*action)();
}

// For example, typing 12 and then 123 gives serials 1 and 2: the first task is cancelled, and if
// its answer still arrives, 1 != 2 drops it. A failure shows the server's message, or "未知" when
// the message is empty.
void OVNewCustomerVC::requestTicketInfo(const QString &ticketNumber) {
    // A newer look-up replaces the older: the older's answer (its cancel included) never shows.
    const quint64 serial = ++ticketSerial_;
    if (PXNetWorking::Task older = std::exchange(ticket_task, nullptr)) older->cancel();
    ticket_task = requests_.own(OVBaseReq::customerReqForTicket_fair_infoWithTicketNum(
        ticketNumber, platform::guard(this, [this, serial](bool success, const QString &fairtypeName,
                                                           const QString &, const QString &message) {
            if (serial != ticketSerial_) return;
            // Once answered, the task is no longer pending, so a later look-up or clear has
            // nothing to cancel.
            ticket_task = nullptr;
            showTicketName(success ? fairtypeName : message.isEmpty() ? u"未知"_s : message);
        })));
}

// Raising the serial alone is enough to drop an answer that is already on its way. The table
// updates only if a kind was actually shown.
void OVNewCustomerVC::forgetTicketInfo() {
    // The kind shown belongs to the number that was cleared; a look-up still on its way goes with it.
    ++ticketSerial_;
    if (PXNetWorking::Task older = std::exchange(ticket_task, nullptr)) older->cancel();
    if (!ticket_name.isEmpty()) showTicketName(QString());
}

void OVNewCustomerVC::showTicketName(const QString &text) {
    ticket_name = text;
    // The answer comes while the person may be typing in a row below: the red line changes and the rows
    // move with it, but they keep their cells, so that field keeps its focus and what is typed into it.
    if (ticketNameLabel_) ticketNameLabel_->setText(text);
    // An empty begin/end pair makes the table ask for heights again, so the footer grows from the
    // least height to 20, or back.
    mTableView->beginUpdates();
    mTableView->endUpdates();
}

// The checks run in this order and only the first failure is reported; an empty string means every
// check passed. The fair is checked by its id and not by its text, and the ticket number is
// required only for paper tickets.
QString OVNewCustomerVC::missingEntry() const {
    const auto empty = [](const Row &row) { return row->text.isEmpty(); };
    const std::pair<bool, QString> checks[] = {
        {ovTicketListItem->activityItem.mId.isEmpty(), u"请选择活动名称"_s},
        {!isElectronic() && empty(ovTicketItem), u"请输入票号"_s},
        {empty(ovNameItem), u"请输入姓名"_s},
        {empty(ovPhoneItem), u"请输入手机号"_s},
        {empty(ovLocItem), u"请输入地址"_s},
        {empty(ovTicketTypeItem), u"请选择票的属性"_s},
        {empty(ovAgeItem), u"请选择业主年龄"_s},
        {empty(ovStarItem), u"请选择业主星级"_s},
        {empty(ovProcessItem), u"请选择业主装修进度"_s},
    };
    for (const auto &[fails, text] : checks)
        if (fails) return text;
    return {};
}

// put skips null strings but keeps empty ones. A list row adds its key only when a value has been
// chosen.
std::optional<QVariantMap> OVNewCustomerVC::ticketParameters() const {
    QVariantMap params;
    const auto put = [&params](const QString &key, const QString &value) {
        if (!value.isNull()) params.insert(key, value);
    };
    const auto putKey = [&put](const QString &key, const Row &row) {
        if (row->valueItem) put(key, row->valueItem->key);
    };
    put(u"fair_id"_s, ovTicketListItem->activityItem.mId);
    // The ticket number is sent whenever the row has text, whichever segment is selected.
    if (!ovTicketItem->text.isEmpty()) put(u"ticket_no"_s, ovTicketItem->text);
    put(u"owner_name"_s, ovNameItem->text);
    put(u"owner_phone"_s, ovPhoneItem->text);
    put(u"ticket_address"_s, ovLocItem->text);
    // A note that was edited but is still null goes out as an empty string, so the key is present
    // whenever the note was touched.
    if (noteEdited_) put(u"ticket_note"_s, ovMarkItem->text.isNull() ? u""_s : ovMarkItem->text);
    if (ovPayTypeItem->payTypeItem) put(u"pay_state"_s, ovPayTypeItem->payTypeItem->mId);
    if (selectedChannelItem) {
        put(u"channel_type"_s, selectedChannelItem->typeId);
        put(u"channel_code"_s, selectedChannelItem->channelCode);
    }
    putKey(u"pro_state"_s, ovProcessItem);
    putKey(u"ticket_source"_s, ovTicketTypeItem);
    putKey(u"owner_type"_s, ovStarItem);
    putKey(u"age"_s, ovAgeItem);
    // "paper" is always sent: "1" for paper and "2" for electronic.
    params.insert(u"paper"_s, isElectronic() ? u"2"_s : u"1"_s);
    // With the switch on, the gift is required: a missing gift, or one without an id, makes the
    // whole result empty rather than leaving the key out.
    if (isGiftOn_) {
        const QString giftId = ovGiftItem->giftItem ? ovGiftItem->giftItem->mId : QString();
        if (giftId.isEmpty()) return std::nullopt;
        params.insert(u"channel_activity_id"_s, giftId);
    }
    return params;
}
