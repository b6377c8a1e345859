#include "tickets/HLBlueScanResultController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "platform/foundation/Guard.h"
#include "platform/system/DisplayAwake.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"

#include <QLineEdit>
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

constexpr int kCodeNoSuchTicket = 98;
const QString kNoSuchTicket = u"没有该门票"_s;

platform::AttributedString run(const QString &text, const QColor &color) {
    return platform::AttributedString(text, {.color = color});
}

}  // namespace

HLBlueScanResultController::HLBlueScanResultController(QObject *parent) : platform::ViewController(parent) {}

void HLBlueScanResultController::viewDidLoad() {
    setTitle(u"蓝牙扫码"_s);
    // Only the back button leaves: a swipe while aiming the gun must not.
    setBackSwipeEnabled(false);
    view()->setBackgroundColor(Qt::white);
    createUI();
}

void HLBlueScanResultController::createUI() {
    inputTextField = new HLTextField(QRectF(16, 44, 343, 51), view());
    inputTextField->setKeyboardType(platform::KeyboardType::NumbersAndPunctuation);
    // A code cut by a card (the update notice coming or going in the gun's burst) is no ticket number.
    inputTextField->setTakesWholeLines(true);
    inputTextField->setHlDelegate(this);
    inputTextField->setBorderWidth(1);
    inputTextField->setBorderColor(tableViewSeparatorColor());
    inputTextField->setCornerRadius(4);
    inputTextField->setLeftView(new platform::View(QRectF(0, 0, 18, 51)), platform::ViewMode::Always);
    ConstraintMaker::make(inputTextField)
        .top(view()->anchors().top, 44)
        .left(view()->anchors().left, 16)
        .right(view()->anchors().right, -16)
        .height(51);

    auto *hint = new platform::Label(u"请用扫码设备扫描"_s, view());
    hint->setTextColor(textDarkGrayColor());
    hint->setFont(platform::Font::system(14));
    ConstraintMaker::make(hint)
        .top(inputTextField->anchors().bottom, 12)
        .left(inputTextField->anchors().left);

    ticketInfoLabel = new platform::Label(view());
    ticketInfoLabel->setNumberOfLines(0);
    ConstraintMaker::make(ticketInfoLabel)
        .top(hint->anchors().bottom, 40)
        .left(hint->anchors().left)
        .right(view()->anchors().right, -16);

    inputTextField->becomeFirstResponder();
}

void HLBlueScanResultController::viewWillAppear(bool) {
    platform::KeyboardManager::shared().setEnableAutoToolbar(false);
    platform::KeyboardManager::shared().setEnabled(false);
    platform::system::DisplayAwake::setKeepAwake(true);
    // The field began editing while the screen was still off the window. The gun may fire while the
    // screen still comes in: its keys go to whatever holds the focus, which is the field from now on.
    if (inputTextField && !inputTextField->editor()->hasFocus())
        inputTextField->editor()->setFocus(Qt::OtherFocusReason);
}

void HLBlueScanResultController::viewWillDisappear(bool) {
    platform::KeyboardManager::shared().setEnableAutoToolbar(true);
    platform::system::DisplayAwake::setKeepAwake(false);
}

void HLBlueScanResultController::viewDidDisappear(bool) {
    platform::KeyboardManager::shared().setEnabled(true);
}

void HLBlueScanResultController::hl_textFieldTextChange(HLTextField *) {
    hideInfoView();
}

bool HLBlueScanResultController::hl_textFieldShouldReturn(HLTextField *field) {
    // A Return on its own, or after blanks, is no code: nothing to check.
    if (const QString code = field->text(); !code.trimmed().isEmpty()) carmenChectStatusForBarcode(code);
    field->setText(QString());
    return true;
}

void HLBlueScanResultController::hideInfoView() {
    if (ticketInfoLabel) ticketInfoLabel->setText(QString());
}

void HLBlueScanResultController::carmenChectStatusForBarcode(const QString &barcode) {
    hl_showActivity(view());
    // No gate of its own: every return checks, even while an earlier check still waits.
    requests_.own(OVBaseReq::ticketsReviewReqForTicketNumber(
        barcode, std::nullopt, kSource, {}, false,
        platform::guard(this, [this, barcode](bool success, int code,
                                              const std::shared_ptr<OVCheckTicketResultModel> &result,
                                              const QString &message) {
            // An unreadable reply comes with code 0 too: only the success flag says it passed.
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                if (code != kCodeNoSuchTicket) {
                    hl_showError(view(), message);
                    return;
                }
            } else {
                playSystemSoundWithID(getBeepSoundID());
            }
            hl_hideHUD(view());
            const OVCheckTicketResultModel ticket = result ? *result : OVCheckTicketResultModel();
            showOutcome(barcode, message, ticket.ticket_name, ticket.contacts_mobile, ticket.contacts_name);
        })));
}

void HLBlueScanResultController::showOutcome(const QString &barcode, const QString &message,
                                             const QString &ticketName, const QString &mobile,
                                             const QString &name) {
    const QColor black = textBlackColor();
    const QColor red = colorWithHexString(u"FE4539"_s);
    // Built from runs of plain text: nothing the server sends is read as markup.
    platform::AttributedString text;
    if (message.contains(u"扫描成功"_s)) {
        text.append(
            run(u"门票号：%1\n门票类型：%2\n手机号：%3\n姓名：%4"_s.arg(barcode, ticketName, mobile, name),
                black));
    } else if (message == kNoSuchTicket) {
        text.append(run(message, red));
    } else {
        text.append(run(u"门票号：%1\n"_s.arg(barcode), black));
        text.append(run(message, red));
    }
    text.addAttributes(0, text.length(), {.font = platform::Font::system(16), .lineSpacing = 10});
    ticketInfoLabel->setAttributedText(text);
}

void HLBlueScanResultController::playSystemSoundWithID(platform::media::SoundId soundId) {
    platform::media::SystemSound::play(soundId);
}

platform::media::SoundId HLBlueScanResultController::getBeepSoundID() {
    static const platform::media::SoundId beep = platform::media::SystemSound::create(u"scannedCodeBeep"_s);
    return beep;
}

platform::media::SoundId HLBlueScanResultController::getMismatchSoundID() {
    static const platform::media::SoundId mismatch =
        platform::media::SystemSound::create(u"scannedCodeMismatch"_s);
    return mismatch;
}
