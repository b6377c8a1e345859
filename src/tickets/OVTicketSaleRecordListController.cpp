#include "tickets/OVTicketSaleRecordListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Records.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tickets/OVTicketSaleRecordBottomView.h"
#include "tickets/OVTicketSaleRecordListCell.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

const QString kSellRecord = u"overp.member.ticket.sellRecord"_s;
constexpr int kPageLimit = 20;

bool hasBottomSafeArea() {
    platform::Window *window = platform::Window::keyWindow();
    return window && window->safeAreaInsets().bottom() > 0;
}

}  // namespace

OVTicketSaleRecordListController::OVTicketSaleRecordListController(QObject *parent)
    : platform::ViewController(parent) {}

void OVTicketSaleRecordListController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    createUI();
    mParamers = {{u"method"_s, kSellRecord},
                 {u"page_limit"_s, QString::number(kPageLimit)},
                 {u"page"_s, u"1"_s},
                 {u"time"_s, time}};
    reqForListDataWithParamer(mParamers, false);
}

void OVTicketSaleRecordListController::createUI() {
    platform::View *root = view();
    bottomView = new OVTicketSaleRecordBottomView;
    bottomView->setHidden(true);
    root->addSubview(bottomView);
    platform::ConstraintMaker::make(bottomView)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom)
        .height(hasBottomSafeArea() ? 104 : 70);

    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 16, 0, 0});
    table->setRowHeight(OVTicketSaleRecordListCell::kHeight);
    table->setTableFooterView(new platform::View);
    table->setAllowsSelection(false);
    table->registerClass<OVTicketSaleRecordListCell>(OVTicketSaleRecordListCell::kReuseIdentifier);
    root->addSubview(table);
    platform::ConstraintMaker::make(table)
        .top(root->anchors().top)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(bottomView->anchors().top);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<OVTicketSaleRecordListCell *>(
            tv->dequeueReusableCell(OVTicketSaleRecordListCell::kReuseIdentifier, path));
        if (path.row < dataList.size()) cell->configList(dataList[path.row]);
        return cell;
    };
    table->scrollDelegate.willBeginDragging = [this](platform::ScrollView *) { view()->endEditing(true); };
    listTableView = table;
}

void OVTicketSaleRecordListController::refreshData() {
    vq_removePlaceholderView(view());
    mParamers.insert(u"page"_s, u"1"_s);
    reqForListDataWithParamer(mParamers, false);
}

void OVTicketSaleRecordListController::reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd) {
    if (task_) task_->cancel();
    const quint64 generation = ++generation_;
    task_ = PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, paramer,
        platform::guard(this,
                        [this, isAdd, generation](const QByteArray &bytes) {
                            if (generation != generation_) return;
                            task_.reset();
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &reply, const QString &message) {
                                    if (state == OVBaseParser::StateSignInEnded) return;
                                    if (code == 0 && state == OVBaseParser::StateSuccess) {
                                        pageArrived(reply.toObject().value("data"_L1).toObject(), isAdd);
                                        return;
                                    }
                                    platform::log::error("{} failed with code {}", kSellRecord, code);
                                    pageFailed(message, isAdd);
                                });
                        }),
        platform::guard(this, [this, isAdd, generation](const platform::net::Error &error) {
            // A request this page replaced says nothing: the newer one answers.
            if (error.cancelled || generation != generation_) return;
            task_.reset();
            pageFailed(u"请求超时，请稍后重试"_s, isAdd);
        }));
}

void OVTicketSaleRecordListController::pageArrived(const QJsonObject &data, bool isAdd) {
    const QList<OVTicketSaleRecordItem> rows =
        platform::mapArray<OVTicketSaleRecordItem>(data.value("list"_L1));
    isShowTableViewFooterView(rows.size() >= kPageLimit);
    if (isAdd) {
        dataList.append(rows);
    } else {
        dataList = rows;
        // The bar shows the totals of the first page's reply; later pages leave it alone.
        bottomView->setHidden(rows.isEmpty());
        if (!rows.isEmpty())
            bottomView->configText(platform::textValue(data.value("online_amount"_L1)),
                                   platform::textValue(data.value("cash_amount"_L1)));
    }
    if (dataList.isEmpty()) {
        sizeBeforePlaceholder();
        vq_showPlaceholderViewWithType(view(), 2, u"暂无数据"_s, {});
    } else {
        vq_removePlaceholderView(view());
    }
    listTableView->reloadData();
}

void OVTicketSaleRecordListController::pageFailed(const QString &message, bool isAdd) {
    if (platform::LoadMoreFooter *footer = listTableView->loadMoreFooter()) footer->endLoading();
    if (isAdd) return;  // "page" stays, so the next pull asks for the same page
    sizeBeforePlaceholder();
    showRetryPlaceholder(message);
}

void OVTicketSaleRecordListController::showRetryPlaceholder(const QString &message) {
    vq_showPlaceholderViewWithType(view(), 1, message, platform::guard(this, [this] { refreshData(); }));
}

void OVTicketSaleRecordListController::isShowTableViewFooterView(bool more) {
    if (platform::LoadMoreFooter *footer = listTableView->loadMoreFooter()) footer->endLoading();
    if (!more) {
        listTableView->setLoadMoreFooter(nullptr);
        return;
    }
    const qint64 page = platform::integerValue(mParamers.value(u"page"_s).toString());
    mParamers.insert(u"page"_s, QString::number(page + 1));
    if (!listTableView->loadMoreFooter())
        listTableView->setLoadMoreFooter(new platform::LoadMoreFooter(
            platform::guard(this, [this] { reqForListDataWithParamer(mParamers, true); }),
            platform::LoadMoreFooter::Trigger::PullPastEnd));
}

// A page not laid out yet would give the placeholder no room.
void OVTicketSaleRecordListController::sizeBeforePlaceholder() {
    if (view()->bounds().height() >= 1) return;
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const bool safeBottom = hasBottomSafeArea();
    const double height = screen.height() - (safeBottom ? 88 : 64) - (safeBottom ? 34 : 0) - 70;
    view()->setFrame(QRectF(view()->frame().topLeft(), QSizeF(screen.width(), height)));
}
