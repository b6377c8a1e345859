/*
 * Shows the cash-out records of one fair in pages, with the fair's total under the list and a
 * drop-down of fairs over it. viewDidLoad builds the views, then autoLoadData picks a fair from
 * the cached or fetched fair list, and setupCurrentActivityInfo puts that fair's id into the
 * pager's parameters and reloads it. The pager asks reqForDataList for each page, and takePage
 * turns each reply into dataList rows and the bottom total. activityItem is the chosen fair: an
 * empty mId means none is chosen yet, and paging refuses to reload until one is.
 */
#include "tickets/OVTurnCashRecordController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Records.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tickets/OVTurnCashActivityCell.h"
#include "tickets/OVTurnCashRecordCell.h"
#include "tickets/TicketResources.h"
#include "uikit/HLPagedList.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QJsonObject>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

const QColor kBlue(24, 180, 237);
const QColor kLineColor(222, 223, 225);

// False when there is no key window, so the bottom bar then takes the shorter height.
bool hasBottomSafeArea() {
    platform::Window *window = platform::Window::keyWindow();
    return window && window->safeAreaInsets().bottom() > 0;
}

}  // namespace

OVTurnCashRecordController::OVTurnCashRecordController(QObject *parent) : platform::ViewController(parent) {}

void OVTurnCashRecordController::viewDidLoad() {
    // Runs before createUI, whose icons are looked up by name.
    loadTicketResources();
    setTitle(u"转现列表"_s);
    view()->setBackgroundColor(Qt::white);
    createUI();
    // Must follow createUI: autoLoadData may call setupCurrentActivityInfo at once, which needs
    // paging, topLabel and topMenuTableView to exist.
    autoLoadData();
}

void OVTurnCashRecordController::createUI() {
    // The order matters: the record table is pinned between the top and bottom bars, so both must
    // exist first, and the menu is added last so it lies above the table.
    createTopView();
    createBottomView();
    createTableView();
    createTopMenu();
}

void OVTurnCashRecordController::createTopView() {
    platform::View *root = view();
    topView = new platform::View();
    topView->setBackgroundColor(Qt::white);
    root->addSubview(topView);
    // 52 points high; the record table and the menu cover both start at its bottom edge.
    ConstraintMaker::make(topView)
        .top(root->anchors().top)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .height(52);
    // A tap anywhere on the bar opens or closes the fair menu.
    topView->addTapHandler(platform::guard(this, [this] { didTapTopView(); }));

    topLabel = new platform::Label(topView);
    topLabel->setFont(platform::Font::system(16));
    topLabel->setTextColor(kBlue);
    topLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ConstraintMaker::make(topLabel)
        .top(topView->anchors().top, 19)
        .left(topView->anchors().left, 20)
        .height(17);

    // The arrow follows the fair name's right edge, so it moves with the length of the name;
    // didTapTopView swaps its picture.
    topIndictorView = new platform::ImageView(platform::Image::named(u"icon_drop_down"_s), topView);
    ConstraintMaker::make(topIndictorView)
        .left(topLabel->anchors().right, 4)
        .centerY(topLabel->anchors().centerY)
        .size({7, 5});
}

void OVTurnCashRecordController::createBottomView() {
    platform::View *root = view();
    bottomView = new platform::View();
    bottomView->setBackgroundColor(Qt::white);
    root->addSubview(bottomView);
    ConstraintMaker::make(bottomView)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom)
        .height(hasBottomSafeArea() ? 83 : 49);

    auto *line = new platform::View(bottomView);
    line->setBackgroundColor(kLineColor);
    ConstraintMaker::make(line)
        .top(bottomView->anchors().top)
        .left(bottomView->anchors().left)
        .right(bottomView->anchors().right)
        .height(0.5);

    auto *caption = new platform::Label(u"合计："_s, bottomView);
    caption->setFont(platform::Font::system(16));
    caption->setTextColor(Qt::black);
    ConstraintMaker::make(caption)
        .left(bottomView->anchors().left, 20)
        .top(bottomView->anchors().top, 9)
        .height(30);

    // Right-aligned on the caption's row; it stays empty until showTotal runs for the first page
    // that arrives.
    bottomSumLabel = new platform::Label(bottomView);
    bottomSumLabel->setFont(platform::Font::system(17));
    bottomSumLabel->setTextColor(Qt::red);
    bottomSumLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ConstraintMaker::make(bottomSumLabel)
        .right(bottomView->anchors().right, -20)
        .top(bottomView->anchors().top, 9)
        .height(30);
}

void OVTurnCashRecordController::createTableView() {
    platform::View *root = view();
    tableView = new platform::TableView(platform::TableView::Style::Plain);
    tableView->setBackgroundColor(Qt::white);
    tableView->setRowHeight(OVTurnCashRecordCell::kHeight);
    tableView->setSeparatorColor(kLineColor);
    tableView->setSeparatorInset({0, 20, 0, 0});
    tableView->setTableFooterView(new platform::View);
    tableView->registerClass<OVTurnCashRecordCell>(OVTurnCashRecordCell::kReuseIdentifier);
    root->addSubview(tableView);
    ConstraintMaker::make(tableView)
        .top(topView->anchors().bottom)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(bottomView->anchors().top);
    // The count comes from dataList, which only takePage fills.
    tableView->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    tableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVTurnCashRecordCell *>(
            table->dequeueReusableCell(OVTurnCashRecordCell::kReuseIdentifier, path));
        // The bound check leaves a dequeued cell unconfigured rather than read past the end of
        // dataList.
        if (path.row < dataList.size()) cell->configRecordItem(dataList[path.row]);
        return cell;
    };
    // Rows are only deselected; tapping a record opens nothing.
    tableView->delegate.didSelectRow = [](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
    };
    // Pages are kRowCount, 30, rows long; the size is handed to the pager together with the key
    // name rowCount.
    HLPagedList::Settings settings;
    settings.pageSize = kRowCount;
    settings.sizeKey = u"rowCount"_s;
    settings.pullToRefresh = true;
    settings.loadingCover = HLPagedList::LoadingCover::WhenEmpty;
    settings.emptyTitle = u"暂无数据"_s;
    settings.toastsLoadMoreFailure = true;
    // The pager calls reqForDataList for every page it wants, first or following.
    paging = new HLPagedList(this, tableView, settings,
                             [this](const HLPagedList::Page &page) { return reqForDataList(page); });
    // Refuses a reload while no fair is chosen (empty mId), for example a pull to refresh before
    // the fair list has come, and asks the user to choose a fair instead.
    paging->canReload = [this] {
        if (!activityItem.mId.isEmpty()) return true;
        hl_showError(view(), u"请选择活动类型"_s);
        return false;
    };
}

void OVTurnCashRecordController::createTopMenu() {
    platform::View *root = view();
    topMenuContainerView = new platform::View();
    // Half-transparent cover over everything below the top bar; hidden until didTapTopView shows
    // it.
    topMenuContainerView->setBackgroundColor(QColor(0, 0, 0, 128));
    topMenuContainerView->setHidden(true);
    root->addSubview(topMenuContainerView);
    ConstraintMaker::make(topMenuContainerView)
        .top(topView->anchors().bottom)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom);

    topMenuTableView = new platform::TableView(platform::TableView::Style::Plain);
    topMenuTableView->setBackgroundColor(Qt::transparent);
    topMenuTableView->setRowHeight(OVTurnCashActivityCell::kHeight);
    topMenuTableView->setSeparatorColor(kLineColor);
    topMenuTableView->setTableFooterView(new platform::View);
    topMenuTableView->registerClass<OVTurnCashActivityCell>(OVTurnCashActivityCell::kReuseIdentifier);
    topMenuContainerView->addSubview(topMenuTableView);
    // The menu table fills the whole cover, so the cover's colour shows through the table's
    // transparent background.
    ConstraintMaker::make(topMenuTableView).edges(topMenuContainerView->anchors());
    topMenuTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(activityList.size());
    };
    topMenuTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVTurnCashActivityCell *>(
            table->dequeueReusableCell(OVTurnCashActivityCell::kReuseIdentifier, path));
        if (path.row < activityList.size()) {
            const OVActivityListModel &fair = activityList[path.row];
            // The row whose fair id equals the chosen fair's is marked as current.
            cell->configActivityCell(fair, fair.mId == activityItem.mId);
        }
        return cell;
    };
    // Selection goes through didSelectActivity, which also closes the menu.
    topMenuTableView->delegate.didSelectRow = [this](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
        didSelectActivity(path.row);
    };
}

// With a non-empty cached fair list the first fair is shown at once and the list is refreshed
// quietly; with no cache or an empty one the fetch runs under a loading cover.
void OVTurnCashRecordController::autoLoadData() {
    const std::optional<QList<OVActivityListModel>> cached = OVActivityListArchive::limitActivityList();
    if (cached && !cached->isEmpty()) {
        activityList = *cached;
        setupCurrentActivityInfo(activityList.first());
        topMenuTableView->reloadData();
        // Passed false so the refresh does not cover the records already loading for the cached
        // fair.
        requestForActivityListWithShowHud(false);
        return;
    }
    requestForActivityListWithShowHud(true);
}

// showHud selects the loud first load: a loading cover whose tap retries, an error on failure, and
// on success the first fetched fair is chosen. A quiet refresh only replaces activityList and
// redraws the menu, keeping the chosen fair even if the new list lacks it, and its failures show
// nothing.
void OVTurnCashRecordController::requestForActivityListWithShowHud(bool showHud) {
    if (showHud)
        vq_showPlaceholderViewWithType(view(), 0, u"加载中"_s, platform::guard(this, [this] {
                                           requestForActivityListWithShowHud(true);
                                       }));
    OVActivityListArchive::refreshLimitActivityList(platform::guard(
        this, [this, showHud](bool success, const QList<OVActivityListModel> &fairs, const QString &message) {
            if (!success) {
                // The loading cover stays: a tap on it asks again.
                if (showHud) hl_showError(view(), message);
                return;
            }
            // An empty list puts up the no-activity placeholder in both modes, over whatever
            // records are showing, and leaves the old activityList in place.
            if (fairs.isEmpty()) {
                vq_showPlaceholderViewWithType(view(), 2, u"暂无活动信息"_s, {});
                return;
            }
            activityList = fairs;
            if (showHud) {
                vq_removePlaceholderView(view());
                setupCurrentActivityInfo(fairs.first());
            }
            topMenuTableView->reloadData();
        }));
}

// activityItem is set before the reload because canReload checks it. The parameters are replaced,
// not merged, so only fair_id goes along; the menu is redrawn so its mark moves to the new fair.
void OVTurnCashRecordController::setupCurrentActivityInfo(const OVActivityListModel &fair) {
    topLabel->setText(fair.fair_name);
    activityItem = fair;
    paging->parameters = {{u"fair_id"_s, fair.mId}};
    paging->reload();
    topMenuTableView->reloadData();
}

// The request is handed to requests_; page is captured by value so the reply can be handed back
// with it to failed or arrived.
platform::net::TaskPtr OVTurnCashRecordController::reqForDataList(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::ticketRefundListWithParamer(
        page.params,
        platform::guard(this, [this, page](bool success, const QString &message, const QJsonObject &reply) {
            if (!success) {
                paging->failed(page, message);
                return;
            }
            // takePage runs inside arrived and gives back the number of rows this page held.
            paging->arrived(page, [&] { return takePage(reply, page.isAdd); });
        })));
}

// The reply's data object carries rows and refund_total, and the total is redrawn on every page.
// add appends for a following page, otherwise the list is replaced: a first page of 30 leaves 30
// rows, a following page of 12 makes 42 and returns 12, and a first page with no rows empties the
// list.
qsizetype OVTurnCashRecordController::takePage(const QJsonObject &reply, bool add) {
    const QJsonObject data = reply.value("data"_L1).toObject();
    const QList<OVTurnCashRecordItem> rows = platform::mapArray<OVTurnCashRecordItem>(data.value("rows"_L1));
    showTotal(platform::textValue(data.value("refund_total"_L1)));
    if (add)
        dataList.append(rows);
    else
        dataList = rows;
    return rows.size();
}

void OVTurnCashRecordController::showTotal(const QString &total) {
    // A missing or empty total reads as ¥0; only the first character, the sign, is set in bold 12,
    // so "128.5" shows as ¥128.5 with a small sign.
    platform::AttributedString text(u"¥"_s + (total.isEmpty() ? u"0"_s : total));
    platform::TextAttributes sign;
    sign.font = platform::Font::boldSystem(12);
    text.addAttributes(0, 1, sign);
    bottomSumLabel->setAttributedText(text);
}

void OVTurnCashRecordController::didTapTopView() {
    // The flag, the arrow picture and the cover's visibility change together.
    isTopMenuShow = !isTopMenuShow;
    topIndictorView->setImage(
        platform::Image::named(isTopMenuShow ? u"icon_pull_up"_s : u"icon_drop_down"_s));
    // Brought to the front before it is shown, so it lies above the record table.
    if (isTopMenuShow) view()->bringSubviewToFront(topMenuContainerView);
    topMenuContainerView->setHidden(!isTopMenuShow);
}

void OVTurnCashRecordController::didSelectActivity(int row) {
    // Choosing the fair already shown, or a row past the end of the list, reloads nothing.
    if (row < activityList.size() && activityList[row].mId != activityItem.mId)
        setupCurrentActivityInfo(activityList[row]);
    // Closes the menu through the same toggle a tap on the bar uses.
    if (isTopMenuShow) didTapTopView();
}
