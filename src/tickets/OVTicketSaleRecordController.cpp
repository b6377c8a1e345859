/*
 * Builds the sale-records screen in two steps: viewDidLoad asks the server for the fair's sale
 * days, and the first successful reply turns them into parallel lists of tab titles and time
 * values and builds the tab bar and paged container. The container gets each tab's list controller
 * through initListAtIndex, which hands it the time value at the same index. The tab bar and the
 * container keep each other's selection and scroll position in step through callbacks. A failed
 * request shows a placeholder whose action asks again.
 */
#include "tickets/OVTicketSaleRecordController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "tickets/OVTicketSaleRecordListController.h"
#include "uikit/HLPagedContainerView.h"
#include "uikit/HLTabTitleBar.h"
#include "uikit/OVDateHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

OVTicketSaleRecordController::OVTicketSaleRecordController(QObject *parent)
    : platform::ViewController(parent) {}

HLTabTitleBar *OVTicketSaleRecordController::categoryView() const {
    return categoryView_;
}

void OVTicketSaleRecordController::viewDidLoad() {
    view()->setBackgroundColor(chatTopBackgroundColor());
    setTitle(u"我的售票记录"_s);
    reqForData();
}

// The request is held by requests_ and its callback is guarded by this controller. On failure the
// server's message goes in a placeholder, and its action removes the placeholder and starts this
// request over.
void OVTicketSaleRecordController::reqForData() {
    requests_.own(OVBaseReq::ticketSaleReqForDaysWithFair_id(
        fireId, platform::guard(this, [this](bool success, const QJsonArray &days, const QString &message) {
            if (success) return daysArrived(days);
            vq_showPlaceholderViewWithType(view(), 1, message, platform::guard(this, [this] {
                                               vq_removePlaceholderView(view());
                                               reqForData();
                                           }));
        })));
}

// Both lists are rebuilt from scratch, so titles and dataList stay index-aligned. For days [a, b]
// the titles become "全部" followed by the formatted dates of a and b, and dataList becomes "0", a,
// b as text. The views are built only on the first arrival.
void OVTicketSaleRecordController::daysArrived(const QJsonArray &days) {
    titles = {u"全部"_s};
    dataList = {u"0"_s};
    for (const QJsonValue &day : days) {
        dataList.append(platform::textValue(day));
        titles.append(OVDateHelper::helperForcalculateDateWithTimestamp(day, 1));
    }
    if (!categoryView_) setupViews();
}

void OVTicketSaleRecordController::setupViews() {
    platform::View *root = view();
    const QColor blue = colorWithHexString(u"#18B4ED"_s);

    categoryView_ = new HLTabTitleBar;
    categoryView_->setBackgroundColor(Qt::white);
    categoryView_->cellSpacing = 0;
    categoryView_->cellWidthIncrement = 40;
    categoryView_->titleLabelVerticalOffset = -3;
    categoryView_->titleFont = platform::Font::system(16);
    categoryView_->titleColor = textDarkGrayColor();
    categoryView_->titleSelectedFont = platform::Font::boldSystem(17);
    categoryView_->titleSelectedColor = blue;
    categoryView_->titleColorGradientEnabled = true;
    categoryView_->indicatorColor = blue;
    categoryView_->indicatorSize = {15, 2};
    categoryView_->indicatorBottomOffset = 10;
    root->addSubview(categoryView_);
    platform::ConstraintMaker::make(categoryView_)
        .top(root->anchors().top)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .height(44);
    // Titles are handed over once, here; the tab count below also comes from titles.
    categoryView_->setTitles(titles);

    listContainerView = new HLPagedContainerView;
    root->addSubview(listContainerView);
    platform::ConstraintMaker::make(listContainerView)
        .top(categoryView_->anchors().bottom)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom);
    listContainerView->numberOfLists = [this] { return int(titles.size()); };
    // value() yields an empty string if the index runs past dataList.
    listContainerView->initListAtIndex = [this](int index) -> platform::ViewController * {
        auto *list = new OVTicketSaleRecordListController;
        list->time = dataList.value(index);
        return list;
    };
    // Passes the container's scroll position to the tab bar, which moves its indicator and title
    // colours along with it.
    listContainerView->didScroll = [this](double position) {
        categoryView_->contentScrollViewDidScroll(position);
    };
    listContainerView->didSelectIndex = [this](int index) { categoryView_->selectItemAtIndex(index); };
    categoryView_->didClickSelectedItem = [this](int index) { listContainerView->scrollToIndex(index); };
    // Reloads only after every callback is set, since the container reads its list count and
    // builds lists through them.
    listContainerView->reloadData();
    root->setNeedsLayout();
}
