/*
 * Dials a homeowner through a virtual number. The real number typed in is bound to a virtual one,
 * which is then dialled. While currentBindId is held the button turns red, and the next tap
 * releases the binding instead of making a new one. Binding and release share binding_, so only
 * one of them runs at a time. Input length is capped in the text field delegate.
 */
#include "visits/OVVirtualCallController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Image.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "visits/VisitResources.h"

using namespace Qt::StringLiterals;

namespace {

// Colour of the call button while no binding is held; red marks a held one.
const QString kUnboundColor = u"#2ccf83"_s;
// Shown when a reply reports success but cannot be used.
const QString kFailed = u"请求失败，请稍后重试"_s;

}  // namespace

OVVirtualCallController::OVVirtualCallController(QObject *parent) : platform::ViewController(parent) {}

void OVVirtualCallController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    loadVisitResources();
    view()->setBackgroundColor(Qt::white);
    setTitle(u"虚拟拨号"_s);
    setupViews();
}

void OVVirtualCallController::setupViews() {
    platform::View *root = view();
    textField = new platform::TextField();
    textField->setKeyboardType(platform::KeyboardType::PhonePad);
    textField->setBorderWidth(0.5);
    textField->setBorderColor(colorWithHexString(u"#CCCCCC"_s));
    textField->setCornerRadius(5);
    // The inset a rounded field keeps before its text.
    textField->setLeftView(new platform::View(QRectF(0, 0, 8, 40)));
    textField->setPlaceholder(u"请输入业主真实号码"_s);
    textField->setDelegate(this);
    root->addSubview(textField);
    platform::ConstraintMaker::make(textField)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15)
        .top(root->safeArea().top, 20)
        .height(40);

    // A radius of 20 on a 40-high button rounds its ends fully. The button's right edge stops 10
    // left of centre, and the clear button starts 10 right of it, so the pair sits centred with a
    // 20 gap.
    callBtn = new platform::Button(platform::Button::Type::Custom);
    callBtn->setBackgroundColor(colorWithHexString(kUnboundColor));
    callBtn->setCornerRadius(20);
    callBtn->setClipsToBounds(true);
    callBtn->setImage(platform::Image::named(u"icon_dialing_call_normal"_s));
    connect(callBtn, &platform::Button::touchUpInside, this, &OVVirtualCallController::callBtnClicked);
    root->addSubview(callBtn);
    platform::ConstraintMaker::make(callBtn)
        .top(textField->anchors().bottom, 20)
        .right(root->anchors().centerX, -10)
        .size({120, 40});

    // 65 by 30 with radius 15 gives a pill, centred on the call button's middle.
    clearBtn = new platform::Button(platform::Button::Type::Custom);
    clearBtn->setTitle(u"清空"_s);
    clearBtn->setTitleColor(colorWithHexString(u"#b0b0b0"_s));
    clearBtn->setBackgroundColor(colorWithHexString(u"#f0f0f0"_s));
    clearBtn->setCornerRadius(15);
    clearBtn->setClipsToBounds(true);
    connect(clearBtn, &platform::Button::touchUpInside, this, &OVVirtualCallController::clearBtnClicked);
    root->addSubview(clearBtn);
    platform::ConstraintMaker::make(clearBtn)
        .left(root->anchors().centerX, 10)
        .centerY(callBtn->anchors().centerY)
        .size({65, 30});
}

// Builds the text as it would read after the edit and accepts it when it fits in kMaxLength.
// Otherwise the field is set to the first kMaxLength code units and the edit itself is refused.
// For example, a paste that would end 5 over the limit is cut to the limit.
bool OVVirtualCallController::textFieldShouldChangeCharacters(platform::TextField *field,
                                                              platform::TextRange range,
                                                              const QString &string) {
    // Composing text is not text yet: the length counts once it is committed.
    if (field->hasMarkedText()) return true;
    const QString edited = field->text().replace(range.location, range.length, string);
    if (edited.size() <= kMaxLength) return true;
    QString kept = edited.left(kMaxLength);
    // Never half of a surrogate pair at the cut.
    if (kept.back().isHighSurrogate()) kept.chop(1);
    field->setText(kept);
    return false;
}

// Clears only the text; a held binding stays held.
void OVVirtualCallController::clearBtnClicked() {
    textField->setText(QString());
}

// While a binding is held a tap releases it and does not dial. Otherwise the text must be
// non-empty, and it is sent as typed.
void OVVirtualCallController::callBtnClicked() {
    if (currentBindId) {
        unBindCurrentVirturalNum();
        return;
    }
    const QString phone = textField->text();
    if (phone.isEmpty()) {
        hl_showMessage(view(), u"请输入业主真实手机号"_s);
        return;
    }
    getVirtualNumberForPhone(phone);
}

// Returns at once while a bind or release is running. On success it stores the binding id and its
// platform, which the release needs, turns the button red and dials. The waiting message is hidden
// only after the dial starts.
void OVVirtualCallController::getVirtualNumberForPhone(const QString &phone) {
    if (!binding_.begin()) return;
    hl_showActivityMessage(view(), u"号码获取中……"_s);
    requests_.own(OVBaseReq::getVirtualNumForPhone(
        phone, binding_.end(platform::guard(
                   this, [this](bool success, const QString &virtualNum, const QString &bindId,
                                const QString &bindingPlatform, const QString &message) {
                       if (!success) {
                           hl_showError(view(), message);
                           return;
                       }
                       // Without a binding there is nothing to release later, so nothing may be dialled
                       // either.
                       if (bindId.isEmpty()) {
                           hl_showError(view(), kFailed);
                           return;
                       }
                       currentBindId = bindId;
                       bindPlatform = bindingPlatform;
                       callBtn->setBackgroundColor(QColor(255, 0, 0));
                       // The binding stays held even when its number cannot be dialled: the next tap releases
                       // it.
                       if (!platform::system::dial(virtualNum)) {
                           hl_showError(view(), kFailed);
                           return;
                       }
                       hl_hideHUD(view());
                   }))));
}

// Needs a held binding and sends it with the platform stored with it. Only a successful reply
// clears the binding and restores the colour, so after a failure the next tap tries the release
// again.
void OVVirtualCallController::unBindCurrentVirturalNum() {
    if (!currentBindId || !binding_.begin()) return;
    hl_showActivityMessage(view(), u"解绑中……"_s);
    requests_.own(OVBaseReq::unBindVirtualNumForId(
        *currentBindId, bindPlatform,
        binding_.end(platform::guard(this, [this](bool success, bool, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            currentBindId.reset();
            callBtn->setBackgroundColor(colorWithHexString(kUnboundColor));
            hl_hideHUD(view());
        }))));
}
