/*
 * Hosts the phone-entry panel and the gift list as two hidden subviews of one root, both built
 * once in viewDidLoad and raised or lowered as each step needs them. The panel's send button asks
 * for an SMS code and its confirm button looks gifts up; a successful, non-empty look-up fills the
 * list and shows it. The list's operate handler either presents a full-screen confirmation card
 * for one gift or hides the list again. saleGifts_ picks which of two request families every
 * network call uses, and each callback is wrapped in platform::guard bound to this.
 */
#include "GiftHostScreen.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftGrantWriteBack.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

GiftHostScreen::GiftHostScreen(bool saleGifts, QObject *parent)
    : platform::ViewController(parent), saleGifts_(saleGifts) {}

void GiftHostScreen::viewDidLoad() {
    platform::View *root = view();
    root->setBackgroundColor(QColor(0x33, 0x33, 0x33));

    giftInputView = new OVGiftInputPhoneView();
    root->addSubview(giftInputView);
    platform::ConstraintMaker::make(giftInputView)
        .width(260)
        .centerX(root->anchors().centerX)
        .centerY(root->anchors().centerY, -80);
    // The confirm handler passes the typed phone number as the look-up's code argument, so on the
    // phone road the number itself travels as the gift code.
    giftInputView->setSendHandle(
        platform::guard(this, [this](const QString &phone) { sendCodeForPhone(phone); }));
    giftInputView->setSureHandle(platform::guard(
        this, [this](const QString &phone, const QString &code) { loadGiftsForCode(phone, code); }));
    // The panel stays hidden until openPhonePanel raises it.
    giftInputView->setHidden(true);

    multiSelectView = new OVGiftMultiSelectView();
    root->addSubview(multiSelectView);
    platform::ConstraintMaker::make(multiSelectView).edges(root->anchors());
    // The list reports operate == true with the tapped gift and the list's current code, and
    // operate == false when it is being closed.
    multiSelectView->setOpreateHandle(platform::guard(
        this, [this](bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
            if (operate) {
                distributeGift(gift, code);
            } else {
                closeGiftDistribution();
            }
        }));
    multiSelectView->setHidden(true);
}

void GiftHostScreen::openPhonePanel() {
    // The panel is reset every time it opens, then raised above the list before it is shown.
    giftInputView->resetToDefault();
    view()->bringSubviewToFront(giftInputView);
    giftInputView->setHidden(false);
}

void GiftHostScreen::loadGiftsForCode(const QString &code, const QString &smsCode) {
    hl_showActivityMessage(view(), u"礼品数据加载中"_s);
    auto finish = platform::guard(
        this, [this, code](bool success, const QList<OVGiftItem> &gifts, const QString &message) {
            // On failure the HUD shows the server's message for 1.2 s and the panel stays up, so
            // the user can correct the input and try again.
            if (!success) {
                hl_showError(view(), message, 1.2);
                return;
            }
            hl_hideHUD(view());
            giftInputView->resignFirstResponder();
            giftInputView->setHidden(true);
            view()->sendSubviewToBack(giftInputView);
            // An empty list ends with a success message, and the list view is never shown; the
            // panel is already hidden at this point.
            if (gifts.isEmpty()) {
                hl_showSuccess(view(), u"暂无可领取的礼品"_s, 1.2);
                return;
            }
            // The list keeps this code and hands it back through its operate handler, which passes
            // it on to distributeGift and then to the confirmation card.
            multiSelectView->setCurrentCode(code);
            multiSelectView->setGiftItems(OVGiftMultiSelectView::makeGiftItems(gifts));
            view()->bringSubviewToFront(multiSelectView);
            multiSelectView->setHidden(false);
        });
    if (saleGifts_) {
        OVBaseReq::userSaleGiftsReqForCode(code, smsCode, std::move(finish));
    } else {
        OVBaseReq::userGiftsReqForCode(code, smsCode, std::move(finish));
    }
}

void GiftHostScreen::sendCodeForPhone(const QString &phone) {
    hl_showActivityMessage(view(), u"验证码获取中"_s);
    // The reply's code is left alone: the homeowner reads the texted code out and the staff member types it.
    auto finish = platform::guard(this, [this](bool success, const QString &, const QString &message) {
        if (!success) {
            // Send is re-enabled only on failure, so the user can ask for a code again; after a
            // success it stays disabled.
            giftInputView->sendBtn->setEnabled(true);
            hl_showError(view(), message, 1.2);
            return;
        }
        hl_hideHUD(view());
        giftInputView->sendBtn->setEnabled(false);
    });
    if (saleGifts_) {
        OVBaseReq::appSaleGiftSmsCodeReqFor(phone, std::move(finish));
    } else {
        OVBaseReq::appGiftSmsCodeReqFor(phone, std::move(finish));
    }
}

void GiftHostScreen::distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
    // A new card is built for each tap and shown without animation; it gets the same shared gift
    // item that the list row uses.
    auto *confirmation = new OVGiftDistributionController(gift);
    confirmation->setSourceBarCode(code);
    confirmation->setIsSaleGift(saleGifts_);
    confirmation->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    confirmation->setDistributeResultHandle(
        platform::guard(this, [this, gift](bool success, bool changedToIOU) {
            results.append({success, changedToIOU});
            applyGiftGrantResult(*gift, success, changedToIOU);
            if (success) multiSelectView->reloadData();
        }));
    presentViewController(confirmation, false);
}

void GiftHostScreen::closeGiftDistribution() {
    // closeCount counts closes only, for the tests to check.
    ++closeCount;
    view()->sendSubviewToBack(multiSelectView);
    multiSelectView->setHidden(true);
}
