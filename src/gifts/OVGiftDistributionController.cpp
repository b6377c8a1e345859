/*
 * Shows a half-dimmed overlay with a white card asking to confirm one gift's hand-out, with cancel
 * and confirm buttons. A toggle to turn the gift into an IOU appears unless the gift is already
 * status 2 or a sale gift. sureClicked picks one of three requests from isSaleGift_ and the
 * toggle, shows a wait message and gives the request to requests_, while granting_ holds off
 * further taps. grantAnswered reports to the result block, then shows the error, or the success
 * message followed by dismissal. createUI reads isSaleGift_ once, so setIsSaleGift must come
 * before the view loads.
 */
#include "gifts/OVGiftDistributionController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "gifts/GiftResources.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIButton+HLEdgeInsets.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

OVGiftDistributionController::OVGiftDistributionController(std::shared_ptr<OVGiftItem> giftItem,
                                                           QObject *parent)
    : platform::ViewController(parent), giftItem_(std::move(giftItem)) {}

platform::ModalPresentationStyle OVGiftDistributionController::modalPresentationStyle() const {
    return platform::ModalPresentationStyle::OverFullScreen;
}

void OVGiftDistributionController::viewDidLoad() {
    createUI();
}

void OVGiftDistributionController::createUI() {
    loadGiftResources();
    platform::View *root = view();
    // Black at half opacity; with the over-full-screen style the presenter's screen shows through
    // it.
    root->setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.5)));

    cardView = new platform::View();
    cardView->setBackgroundColor(Qt::white);
    cardView->setCornerRadius(8);
    cardView->setClipsToBounds(true);
    root->addSubview(cardView);
    // A card 190 points tall, 65 points in from each side and centred vertically.
    platform::ConstraintMaker::make(cardView)
        .centerY(root->anchors().centerY)
        .left(root->anchors().left, 65)
        .right(root->anchors().right, -65)
        .height(190);

    questionLabel = new platform::Label(u"确认发放当前礼品吗？"_s);
    questionLabel->setFont(platform::Font::system(17));
    questionLabel->setTextColor(colorWithHexString(u"1c1919"_s));
    cardView->addSubview(questionLabel);
    platform::ConstraintMaker::make(questionLabel)
        .centerX(cardView->anchors().centerX)
        .centerY(cardView->anchors().centerY, -28);

    changeToIOUBtn = new platform::Button(platform::Button::Type::Custom);
    changeToIOUBtn->setBackgroundColor(colorWithHexString(u"#FFF1F1"_s));
    changeToIOUBtn->setTitle(u"转为欠条"_s);
    changeToIOUBtn->setTitleColor(Qt::black);
    changeToIOUBtn->titleLabel()->setFont(platform::Font::system(15));
    changeToIOUBtn->setBorderColor(colorWithHexString(u"#FFCBCB"_s));
    changeToIOUBtn->setBorderWidth(0.5);
    changeToIOUBtn->setCornerRadius(15);
    changeToIOUBtn->setClipsToBounds(true);
    changeToIOUBtn->setImage(platform::Image::named(u"icon_gift_change_IOU_normal"_s));
    changeToIOUBtn->setImage(platform::Image::named(u"icon_gift_change_IOU_selected"_s),
                             platform::Button::Selected);
    setImagePositionWithType(changeToIOUBtn, 0, 2);
    // Hidden for a gift already an IOU (status 2) and for a sale gift. isSaleGift_ is read only
    // here, when the view is built.
    changeToIOUBtn->setHidden(giftItem_->status == 2 || isSaleGift_);
    cardView->addSubview(changeToIOUBtn);
    platform::ConstraintMaker::make(changeToIOUBtn)
        .top(questionLabel->anchors().bottom, 20)
        .centerX(cardView->anchors().centerX)
        .size({102, 30});
    connect(changeToIOUBtn, &platform::Button::touchUpInside, this,
            &OVGiftDistributionController::changeToIOUClicked);

    auto *line = new platform::View();
    line->setBackgroundColor(colorWithHexString(u"e5e5e5"_s));
    cardView->addSubview(line);
    // The divider sits 44 points above the card's bottom; the two buttons below it each take half
    // the card's width and fill that 44-point strip.
    platform::ConstraintMaker::make(line)
        .left(cardView->anchors().left)
        .right(cardView->anchors().right)
        .bottom(cardView->anchors().bottom, -44)
        .height(0.5);

    cancelBtn = new platform::Button(platform::Button::Type::Custom);
    cancelBtn->setTitle(u"取消"_s);
    cancelBtn->setTitleColor(Qt::black);
    cardView->addSubview(cancelBtn);
    platform::ConstraintMaker::make(cancelBtn)
        .top(line->anchors().bottom)
        .bottom(cardView->anchors().bottom)
        .left(cardView->anchors().left)
        .width(cardView->anchors().width, 0.5);
    connect(cancelBtn, &platform::Button::touchUpInside, this, &OVGiftDistributionController::cancelClicked);

    sureBtn = new platform::Button(platform::Button::Type::Custom);
    sureBtn->setTitle(u"确定"_s);
    sureBtn->setTitleColor(Qt::white);
    sureBtn->setBackgroundColor(colorWithHexString(u"06b2fc"_s));
    cardView->addSubview(sureBtn);
    platform::ConstraintMaker::make(sureBtn)
        .top(line->anchors().bottom)
        .bottom(cardView->anchors().bottom)
        .right(cardView->anchors().right)
        .width(cardView->anchors().width, 0.5);
    connect(sureBtn, &platform::Button::touchUpInside, this, &OVGiftDistributionController::sureClicked);
}

void OVGiftDistributionController::cancelClicked() {
    dismissViewController(false);
}

void OVGiftDistributionController::changeToIOUClicked() {
    // Only flips the selection, which swaps the button's picture; sureClicked reads it at the time
    // of the tap.
    changeToIOUBtn->setSelected(!changeToIOUBtn->isSelected());
}

void OVGiftDistributionController::sureClicked() {
    // When begin refuses, the tap is dropped, so a grant already in flight is not sent twice.
    if (!granting_.begin()) return;
    const QString prizeId = giftItem_->prizeId;
    // Builds each request's reply handler. It fixes whether this grant is an IOU conversion and
    // which success text to show, then routes the reply to grantAnswered through granting_.end and
    // platform::guard on this.
    auto answer = [this](bool changedToIOU, const QString &successText) {
        return granting_.end(
            platform::guard(this, [this, changedToIOU, successText](bool success, const QString &message) {
                grantAnswered(success, changedToIOU, successText, message);
            }));
    };
    // The sale check comes first: a sale gift always goes through grantSaleGifts with changedToIOU
    // false, whatever the toggle says.
    if (isSaleGift_) {
        hl_showActivityMessage(view(), u"礼品发放中"_s);
        requests_.own(
            OVBaseReq::grantSaleGiftsReqPrizeIds(prizeId, sourceBarCode_, answer(false, u"发放成功"_s)));
    } else if (changeToIOUBtn->isSelected()) {
        hl_showActivityMessage(view(), u"转欠条中"_s);
        requests_.own(OVBaseReq::grantGiftsChangedIOUReqPrizeIds(prizeId, sourceBarCode_,
                                                                 answer(true, u"转欠条成功"_s)));
    } else {
        hl_showActivityMessage(view(), u"礼品发放中"_s);
        requests_.own(
            OVBaseReq::grantGiftsReqPrizeIds(prizeId, sourceBarCode_, answer(false, u"发放成功"_s)));
    }
}

void OVGiftDistributionController::grantAnswered(bool success, bool changedToIOU, const QString &successText,
                                                 const QString &message) {
    // The block hears every answer, failed or not, before any message appears. A failure leaves
    // the card open so the user can tap "确定" again.
    if (distributeResultHandle_) distributeResultHandle_(success, changedToIOU);
    if (!success) {
        hl_showError(view(), message);
        return;
    }
    // The success message stays for 1.0 second; only then does the card dismiss itself.
    hl_showSuccess(view(), successText, 1.0,
                   platform::guardOnce(this, [this] { dismissViewController(false); }));
}
