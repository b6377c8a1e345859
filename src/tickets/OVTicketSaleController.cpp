/*
 * Runs the on-site ticket sale screen: it loads a fair's option groups (price, pay type, remark
 * mark), shows them as a selectable grid, and shows a payment QR code below it. The first option
 * answer builds the UI, fills dataList and shows the code that came with it. Every new choice,
 * refresh tap or sale-fresh notification asks the server for a fresh code built from the currently
 * selected option ids. A generation counter lets only the latest answer change the display. The
 * grid's height is fixed from its first filled layout, and the code frame, hint and button stack
 * below it inside a scroll view.
 */
#include "tickets/OVTicketSaleController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "push/HLMessageParserManager.h"
#include "tickets/HLGoodsDetailOptionCell.h"
#include "tickets/HLGoodsDetailOptionHead.h"
#include "tickets/PaymentResources.h"
#include "uikit/HLQRCodeHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

using namespace Qt::StringLiterals;

namespace {

// The code image is centred in the 220-point frame, leaving (220 − 193) / 2 = 13.5 points on each
// side. The parts below the grid add up to 306 points.
constexpr double kCodeSide = 193;
// Below the grid: frame gap, frame, hint gap, hint, button gap, button, bottom margin.
constexpr double kBelowGrid = 2 + 220 + 14 + 17 + 7 + 26 + 20;

}  // namespace

OVTicketSaleController::OVTicketSaleController(QObject *parent) : platform::ViewController(parent) {}

// The notification observer is registered here, but receiveFreshNoti ignores it until options and
// the code view exist.
void OVTicketSaleController::viewDidLoad() {
    loadPaymentResources();
    setTitle(u"现场售票"_s);
    view()->setBackgroundColor(Qt::white);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, OVNotificationKeyForTicketSaleFreshNotification,
        platform::guard(this, [this](const QVariant &) { receiveFreshNoti(); }));
    reqForData();
}

// Success builds or refreshes the grid. Failure shows a placeholder whose retry calls this method
// again.
void OVTicketSaleController::reqForData() {
    requests_.own(OVBaseReq::ticketSaleReqForOptionsWithFair_id(
        fireId, platform::guard(
                    this, [this](bool success, const OVTicketSaleOptions &options, const QString &message) {
                        if (success)
                            optionsArrived(options);
                        else
                            optionsFailed(message);
                    })));
}

// dataList is rebuilt on every arrival, so selections come from the server's option flags. Group
// indices 0, 1 and 2 are the ones clickFreshBtn reads as price, pay type and remark. createUI runs
// only on the first arrival, since collectionView stays set afterwards.
void OVTicketSaleController::optionsArrived(const OVTicketSaleOptions &options) {
    dataList = {{u"票价类型"_s, 0, options.price},
                {u"支付类型"_s, 1, options.pay_type},
                {u"备注标记"_s, 2, options.user_class}};
    if (!collectionView) createUI();
    collectionView->reloadData();
    showCode(options.code);
}

// The retry removes the placeholder before asking again, so a second failure can show a fresh one.
void OVTicketSaleController::optionsFailed(const QString &message) {
    vq_showPlaceholderViewWithType(view(), 1, message, platform::guard(this, [this] {
                                       vq_removePlaceholderView(view());
                                       reqForData();
                                   }));
}

// The scroll view fills the root. contentView_ gets no constraints; layoutContent sets its frame
// and the grid's by hand.
void OVTicketSaleController::createUI() {
    platform::View *root = view();
    const QColor blue = colorWithHexString(u"#18B4ED"_s);

    scrollView_ = new platform::ScrollView;
    scrollView_->setBackgroundColor(Qt::transparent);
    root->addSubview(scrollView_);
    platform::ConstraintMaker::make(scrollView_).edges(root->anchors());

    contentView_ = new platform::View;
    scrollView_->addSubview(contentView_);

    setupCollectionView();

    codeFrame_ = new platform::ImageView;
    codeFrame_->setBackgroundColor(Qt::white);
    codeFrame_->setClipsToBounds(true);
    codeFrame_->setBorderWidth(0.5);
    codeFrame_->setBorderColor(tableViewSeparatorColor());
    contentView_->addSubview(codeFrame_);
    platform::ConstraintMaker::make(codeFrame_)
        .size({220, 220})
        .top(collectionView->anchors().bottom, 2)
        .centerX(contentView_->anchors().centerX);

    // The spinner, failure icon and failure label share the frame with the code. clickFreshBtn,
    // showCode and codeFailed switch which of them is visible.
    codeView = new platform::ImageView;
    codeFrame_->addSubview(codeView);
    platform::ConstraintMaker::make(codeView).size({kCodeSide, kCodeSide}).center(codeFrame_->anchors());

    loadIndicatorView = new platform::ActivityIndicator;
    loadIndicatorView->setColor(Qt::gray);
    loadIndicatorView->setHidden(true);
    codeFrame_->addSubview(loadIndicatorView);
    platform::ConstraintMaker::make(loadIndicatorView).size({30, 30}).center(codeFrame_->anchors());

    // The failure icon and label start visible. optionsArrived calls showCode right after
    // createUI, and that hides them.
    loadStatusView = new platform::ImageView(platform::Image::named(u"icon_sale_ticket_status_faile"_s));
    codeFrame_->addSubview(loadStatusView);
    platform::ConstraintMaker::make(loadStatusView)
        .size({26, 26})
        .top(codeFrame_->anchors().top, 87)
        .centerX(codeFrame_->anchors().centerX);

    loadStatusLabel = new platform::Label(u"加载失败"_s);
    loadStatusLabel->setTextColor(colorWithHexString(u"#DB2519"_s));
    loadStatusLabel->setFont(platform::Font::system(13));
    codeFrame_->addSubview(loadStatusLabel);
    platform::ConstraintMaker::make(loadStatusLabel)
        .top(loadStatusView->anchors().bottom, 9)
        .centerX(codeFrame_->anchors().centerX);

    auto *hint = new platform::Label(u"使用后无效"_s);
    hint->setTextColor(textBlackColor());
    hint->setFont(platform::Font::system(13));
    contentView_->addSubview(hint);
    platform::ConstraintMaker::make(hint)
        .top(codeFrame_->anchors().bottom, 14)
        .centerX(codeFrame_->anchors().centerX)
        .height(17);

    freshBtn = new platform::Button(platform::Button::Type::System);
    freshBtn->setTitle(u"点击刷新"_s);
    freshBtn->setTitleColor(blue);
    freshBtn->titleLabel()->setFont(platform::Font::system(13));
    freshBtn->setBorderWidth(0.5);
    freshBtn->setBorderColor(blue);
    freshBtn->setCornerRadius(13);
    contentView_->addSubview(freshBtn);
    platform::ConstraintMaker::make(freshBtn)
        .size({74, 26})
        .top(hint->anchors().bottom, 7)
        .centerX(codeFrame_->anchors().centerX);
    connect(freshBtn, &platform::Button::touchUpInside, this, &OVTicketSaleController::clickFreshBtn);

    // At this point collectHeight has not been measured, so the grid first gets zero height until
    // viewDidLayoutSubviews records its content height.
    layoutContent();
    root->setNeedsLayout();
    root->layoutIfNeeded();
}

// The data-source blocks read dataList live, so reloadData after any change shows it. Only
// numberOfItems checks the section index; the other blocks index dataList directly and rely on the
// grid asking only within the counts it was given.
void OVTicketSaleController::setupCollectionView() {
    auto layout = std::make_unique<platform::LeftAlignedCollectionViewLayout>();
    layout->minimumLineSpacing = 13;
    layout->minimumInteritemSpacing = 6;
    auto *grid = new platform::CollectionView(std::move(layout));
    grid->setBackgroundColor(Qt::white);
    grid->registerClass<HLGoodsDetailOptionCell>(HLGoodsDetailOptionCell::kReuseIdentifier);
    const double screenWidth = platform::DeviceInfo::screenSize().width();
    grid->dataSource.numberOfSections = [this](platform::CollectionView *) { return int(dataList.size()); };
    grid->dataSource.numberOfItems = [this](platform::CollectionView *, int section) {
        return section < dataList.size() ? int(dataList[section].subList.size()) : 0;
    };
    grid->dataSource.cellForItem = [this](platform::CollectionView *cv, platform::IndexPath path) {
        auto *cell = static_cast<HLGoodsDetailOptionCell *>(
            cv->dequeueReusableCell(HLGoodsDetailOptionCell::kReuseIdentifier, path));
        cell->configure(dataList[path.section].subList[path.row]);
        return cell;
    };
    grid->dataSource.viewForHeader = [this](platform::CollectionView *, int section) -> platform::View * {
        return new HLGoodsDetailOptionHead(dataList[section].name);
    };
    grid->delegate.sizeForHeader = [screenWidth](platform::CollectionView *, int) {
        return QSizeF(screenWidth, HLGoodsDetailOptionHead::kHeight);
    };
    // The item width comes from the title's text, with screenWidth − 30 passed as the width limit;
    // the height is the cell's fixed height.
    grid->delegate.sizeForItem = [this, screenWidth](platform::CollectionView *, platform::IndexPath path) {
        const QString &title = dataList[path.section].subList[path.row].title;
        return QSizeF(HLGoodsDetailOptionCell::widthForTitle(title, screenWidth - 30),
                      HLGoodsDetailOptionCell::kHeight);
    };
    // Each group has insets of 10 on top, 16 on the left and right, and 27 below.
    grid->delegate.insetForSection = [](platform::CollectionView *, int) {
        return platform::EdgeInsets{10, 16, 27, 16};
    };
    grid->delegate.didSelectItem = [this](platform::CollectionView *, platform::IndexPath path) {
        didSelectItem(path.section, path.row);
    };
    contentView_->addSubview(grid);
    grid->setFrame(QRectF(0, 0, screenWidth, 0));
    collectionView = grid;
}

// Measuring repeats on every layout while the content height is still 0, for example while no
// group has options. Once it is above 0 it is never changed. For example, a content height of 180
// gives a content view 180 + 306 = 486 points tall.
void OVTicketSaleController::viewDidLayoutSubviews() {
    if (!collectionView || collectHeight > 0) return;
    // The grid keeps the height of its first filled layout: later choices never move the code.
    collectHeight = collectionView->contentSize().height();
    layoutContent();
}

// Before the view has a width, the screen width is used. The max with 0 keeps an unmeasured
// collectHeight from shrinking the content below kBelowGrid.
void OVTicketSaleController::layoutContent() {
    const double width =
        view()->bounds().width() > 0 ? view()->bounds().width() : platform::DeviceInfo::screenSize().width();
    const double height = std::max(0.0, collectHeight) + kBelowGrid;
    contentView_->setFrame(QRectF(0, 0, width, height));
    // The grid is placed by hand: the code frame below hangs on its frame.
    collectionView->setFrame(QRectF(0, 0, width, std::max(0.0, collectHeight)));
    scrollView_->setContentSize(QSizeF(width, height));
    // Now: the code under the grid must be where a finger will find it.
    contentView_->setNeedsLayout();
    contentView_->layoutIfNeeded();
}

// An out-of-range index is ignored. Tapping the option that is already selected changes nothing
// and asks for no new code, so a group can never end up with no choice once one has been made.
void OVTicketSaleController::didSelectItem(int section, int row) {
    if (section < 0 || section >= dataList.size() || row < 0 || row >= dataList[section].subList.size())
        return;
    OVTicketSaleCellItem &group = dataList[section];
    if (group.subList[row].isSelected) return;
    group.clearSelectedListItem();
    group.subList[row].isSelected = true;
    collectionView->reloadData();
    clickFreshBtn();
}

// Any pending code request is cancelled before the UI check, so a tap that comes before the UI
// exists still cancels. The refresh button is hidden while loading, so it cannot be tapped again
// until showCode or codeFailed shows it.
void OVTicketSaleController::clickFreshBtn() {
    if (task) task->cancel();
    if (!codeView) return;
    freshBtn->setHidden(true);
    loadStatusView->setHidden(true);
    loadStatusLabel->setHidden(true);
    codeView->setImage(platform::Image::named(u"icon_sale_ticket_code_bg"_s));
    loadIndicatorView->setHidden(false);
    loadIndicatorView->startAnimating();

    // A missing group, or a group with nothing chosen, sends a null text for that slot.
    const auto chosen = [this](int group) {
        return group < dataList.size() ? dataList[group].getKey() : QString();
    };
    // Each call takes a new number. An answer carrying an older number is dropped, even if cancel
    // did not stop it in time.
    const quint64 generation = ++codeGeneration_;
    task = requests_.own(OVBaseReq::ticketSaleReqForPaymentCode(
        chosen(0), chosen(1), chosen(2),
        platform::guard(this, [this, generation](bool success, const QString &code, const QString &) {
            // A request replaced by a newer one stays silent: the newer answer sets the look.
            if (generation != codeGeneration_) return;
            // Only the current request clears task; a stale answer leaves the newer request's
            // handle in place.
            task.reset();
            if (success)
                showCode(code);
            else
                codeFailed();
        })));
}

// If no code image can be made, an empty image is shown, but the view still counts as loaded: the
// refresh button appears and the failure marks stay hidden.
void OVTicketSaleController::showCode(const QString &code) {
    const std::optional<platform::Image> image = HLQRCodeHelper::generateQRCode(code, {kCodeSide, kCodeSide});
    codeView->setImage(image.value_or(platform::Image()));
    freshBtn->setHidden(false);
    loadStatusView->setHidden(true);
    loadStatusLabel->setHidden(true);
    loadIndicatorView->stopAnimating();
    loadIndicatorView->setHidden(true);
}

// The code view keeps the background image that clickFreshBtn set, with the failure icon and label
// over it, and the refresh button is shown again for a retry.
void OVTicketSaleController::codeFailed() {
    freshBtn->setHidden(false);
    loadStatusView->setHidden(false);
    loadStatusLabel->setHidden(false);
    loadIndicatorView->stopAnimating();
    loadIndicatorView->setHidden(true);
}

// Shows the purchase-success message and then renews the code through the same path as a refresh
// tap.
void OVTicketSaleController::receiveFreshNoti() {
    // Before the options have come there is no code to renew.
    if (dataList.isEmpty() || !codeView) return;
    hl_showMessageWithGestureEnable(view(), u"已购买成功，二维码即将刷新"_s);
    clickFreshBtn();
}
