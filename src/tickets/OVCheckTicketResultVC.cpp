/*
 * Runs the screen shown after one gate check: a table whose header is an OVCheckTkResultHead built
 * from the shared result record. Below it are three rows (category, vote count and a remark of up
 * to 500), each backed by an OVCustomerInputModel. Tapping a row's arrow goes through runRowAction
 * to open a PopoverList anchored to that cell, and picking an option stores it in the row's model
 * and redraws. Categories are fetched from the server and cached in typeList; vote counts come
 * from a fixed list. "继续检票" pops the screen at once, or first files any choice or remark to the
 * server and pops on success.
 */
#include "tickets/OVCheckTicketResultVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTkResultHead.h"
#include "uikit/HLTurningButton.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+XXKit.h"

#include <QHash>
#include <numbers>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

constexpr double kInputRowHeight = 60;
constexpr double kMarkRowHeight = 150;
constexpr double kBottomBarHeight = 62;
constexpr qint64 kMarkLimit = 500;
// Index of the remark row; it must match ovMarkItem's position in dataSource as set by initData.
constexpr int kMarkRow = 2;
const QString kArrowNormal = u"OV_MyCustomer_Arrow_Normal"_s;
const QString kArrowHigh = u"OV_MyCustomer_Arrow_High"_s;

// Category options show their name and vote-count options their count text.
QString optionTitle(const OVCheckTicketResultVC::Option &option) {
    if (const auto *category = std::get_if<OVCheckTicketBlackListModel>(&option)) return category->mName;
    return std::get<OVCheckTicketCountModel>(option).mCount;
}

}  // namespace

OVCheckTicketResultVC::OVCheckTicketResultVC(QObject *parent) : platform::ViewController(parent) {}

// Built on first use and kept, so the four fixed options are copied only once.
const QList<OVCheckTicketCountModel> &OVCheckTicketResultVC::countList() {
    if (countList_.isEmpty()) countList_ = OVCheckTicketCountModel::countOptions();
    return countList_;
}

// For example, three history entries with a gift_num of "2" give 75 + 457 = 532; an empty history
// gives 25, the same as one entry.
double OVCheckTicketResultVC::headerHeight(const OVCheckTicketResultModel &result) {
    const qsizetype entries = result.history_list.size();
    const double history = entries >= 5 ? 100 : entries >= 1 ? 25 * double(entries) : 25;
    return history + (platform::integerValue(result.gift_num) != 0 ? 457 : 379);
}

void OVCheckTicketResultVC::viewDidLoad() {
    // A screen pushed without a record gets an empty one, so later dereferences of resultModel
    // have something to read.
    if (!resultModel) resultModel = std::make_shared<OVCheckTicketResultModel>();
    // Only a ticket_state of 1 titles the screen as a success.
    setTitle(platform::integerValue(resultModel->ticket_state) == 1 ? u"检票成功"_s : u"检票失败"_s);
    view()->setBackgroundColor(Qt::white);
    initData();
    createUI();
}

void OVCheckTicketResultVC::initData() {
    // The last argument is the action name that runRowAction looks up when the row's button is
    // tapped.
    ovTypeItem = OVCustomerInputModel::factoryCustomerInputModel(u"分类"_s, {}, true, kArrowNormal,
                                                                 kArrowHigh, u"didClickTypeListBtn"_s);
    ovVoteCountItem = OVCustomerInputModel::factoryCustomerInputModel(u"票数"_s, {}, true, kArrowNormal,
                                                                      kArrowHigh, u"didClickVoteCountBtn"_s);
    // The remark row has no arrow and no action name; maxLimit passes kMarkLimit to its cell
    // through the model.
    ovMarkItem = OVCustomerInputModel::factoryCustomerInputModel(u"备注"_s, {}, false, {}, {}, {});
    ovMarkItem->maxLimit = kMarkLimit;
    // Order matters: rows 0 and 1 draw with OVCustomerInputCell, and row 2 (kMarkRow) draws with
    // OVMarkInputCell.
    dataSource = {ovTypeItem, ovVoteCountItem, ovMarkItem};
}

void OVCheckTicketResultVC::createUI() {
    const double width = platform::DeviceInfo::screenSize().width();
    bottomView = new platform::View(QRectF(0, 0, width, kBottomBarHeight), view());
    // The bar is pinned to the bottom at a fixed height, and the table below is constrained to end
    // at the bar's top.
    ConstraintMaker::make(bottomView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom)
        .height(kBottomBarHeight);
    bottomView->addSubview(initLineViewWithFrame(QRectF(0, 0, width, 0.5)));
    nextBtn = new platform::Button(platform::Button::Type::System, bottomView);
    nextBtn->setFrame(QRectF(15, 9, width - 30, 44));
    nextBtn->setTitle(u"继续检票"_s);
    nextBtn->setTitleColor(Qt::white);
    nextBtn->setBackgroundColor(colorWithHexString(u"EF4539"_s));
    nextBtn->setCornerRadius(5);
    nextBtn->setBorderWidth(0.5);
    nextBtn->setBorderColor(colorWithHexString(u"EF4539"_s));
    connect(nextBtn, &platform::Button::touchUpInside, this, &OVCheckTicketResultVC::didClickNextBnt);

    mTableView = new platform::TableView(platform::TableView::Style::Plain, view());
    mTableView->setBackgroundColor(Qt::white);
    mTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    ConstraintMaker::make(mTableView)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(bottomView->anchors().top);
    mTableView->registerCell(OVCustomerInputCell::kReuseIdentifier, [] { return new OVCustomerInputCell; });
    mTableView->registerCell(OVMarkInputCell::kReuseIdentifier, [] { return new OVMarkInputCell; });
    mTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(dataSource.size());
    };
    mTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        // at() relies on path.row being below dataSource.size(), which numberOfRows reports.
        const std::shared_ptr<OVCustomerInputModel> &model = dataSource.at(path.row);
        if (path.row == kMarkRow) {
            auto *cell = static_cast<OVMarkInputCell *>(
                table->dequeueReusableCell(OVMarkInputCell::kReuseIdentifier, path));
            cell->configMarkInputCell(model, path);
            return static_cast<platform::TableViewCell *>(cell);
        }
        auto *cell = static_cast<OVCustomerInputCell *>(
            table->dequeueReusableCell(OVCustomerInputCell::kReuseIdentifier, path));
        cell->configCustomerInputCell(model, path);
        // A redraw may hand this row a cell that drew the other row's arrow: set it to this row's, at once.
        cell->actBtn->turnTo(turnedRow_ == path ? std::numbers::pi : 0, 0);
        // The cell reports its action name and row, which runRowAction dispatches.
        cell->didClickActBtnBlock = platform::guard(
            this,
            [this](const QString &methodS, const platform::IndexPath &at) { runRowAction(methodS, at); });
        return static_cast<platform::TableViewCell *>(cell);
    };
    mTableView->delegate.heightForRow = [](platform::TableView *, platform::IndexPath path) {
        return path.row == kMarkRow ? kMarkRowHeight : kInputRowHeight;
    };
    // createHeader needs mTableView, which exists only from this point on.
    createHeader();
    mTableView->reloadData();
}

void OVCheckTicketResultVC::createHeader() {
    const double width = platform::DeviceInfo::screenSize().width();
    // Each call builds a fresh head sized from the current record, which is how reloadData picks
    // up a changed history or gift count.
    resultHead = new OVCheckTkResultHead(QRectF(0, 0, width, headerHeight(*resultModel)), resultModel);
    resultHead->didClickErrorBtnBlock = platform::guard(this, [this] { showErrorAlertView(); });
    resultHead->didClickGetTicketBlock = platform::guard(this, [this] { showGiftListAlertView(); });
    mTableView->setTableHeaderView(resultHead);
}

void OVCheckTicketResultVC::reloadData() {
    // Before viewDidLoad there is no table, so an early refresh does nothing; viewDidLoad later
    // builds from the current record anyway.
    if (!mTableView) return;
    createHeader();
    mTableView->reloadData();
}

void OVCheckTicketResultVC::runRowAction(const QString &methodS, const platform::IndexPath &indexPath) {
    // A row names its action; only this screen's own row actions answer to a name.
    static const QHash<QString, void (OVCheckTicketResultVC::*)()> actions = {
        {u"didClickTypeListBtn"_s, &OVCheckTicketResultVC::didClickTypeListBtn},
        {u"didClickVoteCountBtn"_s, &OVCheckTicketResultVC::didClickVoteCountBtn},
    };
    // Stored before dispatch: openOptions anchors the list to this row, and didSelectOption writes
    // the choice into it.
    operateIndexPath = indexPath;
    // An unknown name does nothing, though operateIndexPath has already been updated.
    if (const auto action = actions.value(methodS)) (this->*action)();
}

void OVCheckTicketResultVC::didClickTypeListBtn() {
    // Cached categories open at once. Otherwise they are requested, and a successful reply is
    // cached even when empty, so an empty reply leads to a new request on the next tap.
    if (!typeList.isEmpty()) {
        showOptionView(typeList);
        return;
    }
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    requests_.own(OVBaseReq::checkTicketReqForBlackListFinishRequest(platform::guard(
        this, [this](bool success, const QList<OVCheckTicketBlackListModel> &list, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            typeList = list;
            // An empty reply replaces the activity HUD with an error rather than opening an empty
            // list.
            if (list.isEmpty()) {
                hl_showError(view(), u"暂无分类选择"_s);
                return;
            }
            hl_hideHUD(view());
            showOptionView(typeList);
        })));
}

void OVCheckTicketResultVC::didClickVoteCountBtn() {
    // The fixed counts are copied into the variant list; no request is needed.
    openOptions(VoteCounts, QList<Option>(countList().cbegin(), countList().cend()));
}

void OVCheckTicketResultVC::showOptionView(const QList<OVCheckTicketBlackListModel> &list) {
    // didClickTypeListBtn only calls this with a non-empty cache; the check covers any other
    // caller.
    if (list.isEmpty()) {
        hl_showError(view(), u"暂无数据"_s);
        return;
    }
    openOptions(Categories, QList<Option>(list.cbegin(), list.cend()));
}

void OVCheckTicketResultVC::openOptions(SelectViewType type, const QList<Option> &options) {
    selectViewType = type;
    // The arrow turns before the list opens, and turnedRow_ now marks this row.
    animateCellWithNormal(false);
    optionDataSource = options;
    // The popover is made once and reused. Its callbacks read optionDataSource, so replacing that
    // list is enough to switch between categories and counts.
    if (!optionSelectView) {
        optionSelectView = new platform::PopoverList(this);
        platform::TableView *list = optionSelectView->tableView();
        list->setRowHeight(50);
        list->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
        list->setSeparatorColor(QColor(222, 223, 225));
        list->setSeparatorInset({});
        optionSelectView->numberOfRows = [this] { return int(optionDataSource.size()); };
        optionSelectView->titleForRow = [this](int row) {
            return row < optionDataSource.size() ? optionTitle(optionDataSource.at(row)) : QString();
        };
        optionSelectView->didSelectRow = [this](int row) { didSelectOption(row); };
        // Dismissing without a choice also turns the arrow back.
        optionSelectView->didDismiss = [this] { animateCellWithNormal(true); };
    }
    // The list opens only when the row has a cell to anchor to, at the screen width less 30.
    platform::TableViewCell *anchor = mTableView->cellForRow(operateIndexPath);
    if (anchor) optionSelectView->showFromView(anchor, platform::DeviceInfo::screenSize().width() - 30, 0.5);
}

void OVCheckTicketResultVC::didSelectOption(int row) {
    // An out-of-range row stores nothing but still turns the arrow back below.
    if (row >= 0 && row < optionDataSource.size() && operateIndexPath.row < dataSource.size()) {
        storeChoice(*dataSource.at(operateIndexPath.row), optionDataSource.at(row));
        mTableView->reloadData();
    }
    // After the redraw: the arrow turns back in the cell that draws the row now.
    animateCellWithNormal(true);
}

// A choice replaces whatever the row held before, for either kind of option.
void OVCheckTicketResultVC::storeChoice(OVCustomerInputModel &model, const Option &option) {
    if (const auto *count = std::get_if<OVCheckTicketCountModel>(&option)) {
        // "一票" is the default count: choosing it is choosing nothing.
        const bool isDefault = platform::integerValue(count->mId) == 1;
        model.ck_countItem = isDefault ? std::nullopt : std::optional(*count);
        model.text = isDefault ? QString() : count->mCount;
    } else {
        const auto &category = std::get<OVCheckTicketBlackListModel>(option);
        // The ordinary ticket is no category.
        const bool ordinary = platform::integerValue(category.mCode) == 0;
        model.ck_blackItem = ordinary ? std::nullopt : std::optional(category);
        model.text = ordinary ? QString() : category.mName;
    }
}

void OVCheckTicketResultVC::animateCellWithNormal(bool normal) {
    // Once turnedRow_ is cleared, cellForRow draws every row's arrow at 0 on the next redraw.
    turnedRow_ = normal ? std::nullopt : std::optional(operateIndexPath);
    // qobject_cast yields null for the remark cell or for a row without a cell, so only a visible
    // input cell animates.
    if (auto *cell = qobject_cast<OVCustomerInputCell *>(mTableView->cellForRow(operateIndexPath)))
        cell->animateActBtnWithNormal(normal);
}

void OVCheckTicketResultVC::didClickNextBnt() {
    // A remark still being typed counts: it is committed before anything is judged.
    view()->endEditing(true);
    const std::optional<OVCheckTicketBlackListModel> &category = ovTypeItem->ck_blackItem;
    const std::optional<OVCheckTicketCountModel> &count = ovVoteCountItem->ck_countItem;
    // With nothing chosen and no remark, the screen pops without a request.
    if (!category && !count && ovMarkItem->text.isEmpty()) {
        goOnCheckTicket();
        return;
    }
    // While a submission is in progress the tap is ignored.
    if (!categorizing_.begin()) return;
    hl_showActivityMessage(view(), u"正在提交备注信息"_s);
    // Empty strings are sent for a count or category that was not chosen; the remark may be empty
    // when only a choice was made.
    requests_.own(OVBaseReq::checkTicketReqForCategorizeWithTicket_num(
        resultModel->ticket_num, count ? count->mId : QString(), category ? category->mCode : QString(),
        ovMarkItem->text,
        categorizing_.end(platform::guard(this, [this](bool success, const QString &message) {
            // On failure the screen stays with the error shown, so the same note can be filed
            // again.
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            // This screen is on its way out: the toast goes where the person lands.
            hl_showSuccess(platform::Window::keyWindow(), u"提交备注信息成功!"_s);
            goOnCheckTicket();
        }))));
}

void OVCheckTicketResultVC::goOnCheckTicket() {
    // Without a navigation controller nothing happens.
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void OVCheckTicketResultVC::showErrorAlertView() {
    auto *alert = new OVCheckTicketAlertView(QRectF(QPointF(), platform::DeviceInfo::screenSize()),
                                             OVCheckTicketAlertView::TitleAndText);
    alert->setTitleS(u"疑似问题票原因"_s);
    alert->setContentS(resultModel->ticket_state_note);
    alert->showAlertView();
}

void OVCheckTicketResultVC::showGiftListAlertView() {
    auto *alert = new OVCheckTicketAlertView(QRectF(QPointF(), platform::DeviceInfo::screenSize()),
                                             OVCheckTicketAlertView::GiftList);
    // Gift names are separated by ';' in gift_name_str, and configAlertTableDataList drops the
    // empty pieces.
    alert->configAlertTableDataList(resultModel->gift_name_str.split(u';'));
    alert->showAlertView();
}
