/*
 * Runs the call-back of one prize winner: it shows the winner's header, arrival, order and gift
 * rows, a result chooser, a remark box and the SMS text. The result is picked from an action sheet
 * and stored as winInfo.visitState ("1" to "3"), then sent with setFairWinWithParamer. On success
 * a random next winner of the same fair is fetched and the same views are reconfigured. If that
 * fetch fails, the message is shown on the root view and the screen pops. The committing_ guard
 * stays closed from the submit until the next winner's fetch answers, and requests_ owns both
 * requests.
 */
#include "visits/OVVisitWinDataController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "uikit/PlaceholderTextView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitSubInfoItemView.h"
#include "visits/OVVisitUserInfoView.h"
#include "visits/VisitChooserField.h"
#include "visits/VisitSubmitBar.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// The results in sheet order; the n-th is sent as "n".
const QStringList &results() {
    // Sheet index i is sent as i + 1, so 无法接通 is "1", 前往领取 is "2" and 不愿去 is "3".
    static const QStringList texts = {u"无法接通"_s, u"前往领取"_s, u"不愿去"_s};
    return texts;
}

}  // namespace

OVVisitWinDataController::OVVisitWinDataController(const OVWinInfo &winInfo, QObject *parent)
    : platform::ViewController(parent), winInfo(winInfo) {}

void OVVisitWinDataController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setTitle(u"回访中奖数据"_s);
    setupViews();
    // The views must exist before configUIDisplay writes into them.
    configUIDisplay();
}

void OVVisitWinDataController::setupViews() {
    // The bar comes first because the scroller's bottom is anchored to it. The visit rows come
    // before the result rows because the result title hangs under giftView.
    setupScroller(setupSubmitBar());
    setupVisitRows();
    setupResultRows();
    setupSmsBox();
}

platform::View *OVVisitWinDataController::setupSubmitBar() {
    VisitSubmitBar *bar = VisitSubmitBar::addTo(view());
    sendMsgSwitch = bar->sendMsgSwitch;
    // Sending the SMS is on by default; configUIDisplay turns it on again for each winner.
    sendMsgSwitch->setOn(true);
    commitButton = bar->commitButton;
    connect(commitButton, &platform::Button::touchUpInside, this,
            &OVVisitWinDataController::commitButtonClicked);
    return bar;
}

// The rows scroll above the submit bar.
void OVVisitWinDataController::setupScroller(platform::View *bar) {
    platform::View *root = view();
    scrollView = new platform::ScrollView();
    root->addSubview(scrollView);
    platform::ConstraintMaker::make(scrollView)
        .top(root->safeArea().top)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(bar->anchors().top);
    // The content view has no constraints of its own; layoutContent gives it a frame.
    contentView = new platform::View();
    contentView->setBackgroundColor(Qt::white);
    scrollView->addSubview(contentView);
}

// The homeowner, then the arrival, order and gift rows under a grey band.
void OVVisitWinDataController::setupVisitRows() {
    visitUserInfoView = new OVVisitUserInfoView(2);
    visitUserInfoView->phonecallHandle = platform::guard(this, [this] { makePhoneCall(); });
    contentView->addSubview(visitUserInfoView);
    platform::ConstraintMaker::make(visitUserInfoView)
        .top(contentView->anchors().top)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right);
    auto *band = new platform::View();
    band->setBackgroundColor(colorWithHexString(u"#F4F4F4"_s));
    contentView->addSubview(band);
    platform::ConstraintMaker::make(band)
        .top(visitUserInfoView->anchors().bottom)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right)
        .height(15);

    platform::View *above = band;
    // Chains the three rows, each 50 high and 8 below the previous view, starting under the grey
    // band.
    for (QPointer<OVVisitSubInfoItemView> *row : {&arrivalView, &hasOrderView, &giftView}) {
        *row = new OVVisitSubInfoItemView();
        contentView->addSubview(*row);
        platform::ConstraintMaker::make(*row)
            .top(above->anchors().bottom, 8)
            .left(contentView->anchors().left)
            .right(contentView->anchors().right)
            .height(50);
        above = *row;
    }
}

void OVVisitWinDataController::setupResultRows() {
    auto *resultTitle = new platform::Label(u"回访结果"_s);
    resultTitle->setFont(platform::Font::system(15));
    resultTitle->setTextColor(colorWithHexString(u"#333333"_s));
    contentView->addSubview(resultTitle);
    platform::ConstraintMaker::make(resultTitle)
        .left(contentView->anchors().left, 15)
        .top(giftView->anchors().bottom, 15);
    resultfield = visitChooserField();
    // Being the delegate lets textFieldShouldBeginEditing replace typing with the result sheet.
    resultfield->setDelegate(this);
    contentView->addSubview(resultfield);
    platform::ConstraintMaker::make(resultfield)
        .left(resultTitle->anchors().right, 15)
        .right(contentView->anchors().right, -15)
        .centerY(resultTitle->anchors().centerY)
        .height(35);

    remarkView = OVVisitNoteView::makeRemarkView();
    contentView->addSubview(remarkView);
    platform::ConstraintMaker::make(remarkView)
        .top(resultTitle->anchors().bottom, 25)
        .left(contentView->anchors().left, 15)
        .right(contentView->anchors().right, -15)
        .height(100);
}

void OVVisitWinDataController::setupSmsBox() {
    smsBox = new platform::View();
    smsBox->setBackgroundColor(Qt::white);
    smsBox->setBorderWidth(1);
    smsBox->setBorderColor(colorWithHexString(u"#F8F8F8"_s));
    smsBox->setCornerRadius(4);
    contentView->addSubview(smsBox);
    smsLabel = new platform::Label();
    smsLabel->setFont(platform::Font::system(15));
    smsLabel->setTextColor(colorWithHexString(u"#333333"_s));
    smsLabel->setNumberOfLines(0);
    smsBox->addSubview(smsLabel);
    platform::ConstraintMaker::make(smsLabel)
        .top(smsBox->anchors().top, 15)
        .left(smsBox->anchors().left, 15)
        .right(smsBox->anchors().right, -15)
        .bottom(smsBox->anchors().bottom, -15);
}

// The content is resized on every layout pass, so a width change also re-measures the SMS text.
void OVVisitWinDataController::viewDidLayoutSubviews() {
    platform::ViewController::viewDidLayoutSubviews();
    layoutContent();
}

// The content is as wide as the scroll view and ends 8 points below the SMS box, whose height follows
// its text.
void OVVisitWinDataController::layoutContent() {
    // Layout can run before setupViews, while these pointers are still null.
    if (!scrollView || !smsBox) return;
    const double width = scrollView->bounds().width();
    // The box has 15-point margins and 15-point padding on each side, so the text gets width - 60;
    // adding 30 covers the top and bottom padding.
    const double smsHeight = smsLabel->sizeThatFits(QSizeF(width - 60, 1e9)).height() + 30;
    // Sum of the fixed heights above the SMS box, with the result title counted as 35/2: 120.5 +
    // 15 + 174 + 15 + 17.5 + 25 + 100 + 15 = 482.
    const double top = OVVisitUserInfoView::kHeight + 15 + 3 * (8 + 50) + 15 + 35 / 2.0 + 25 + 100 + 15;
    const double height = top + smsHeight + 8;
    // remake replaces the earlier constraints, so repeated layouts do not stack height
    // constraints.
    platform::ConstraintMaker::remake(smsBox)
        .top(remarkView->anchors().bottom, 15)
        .left(contentView->anchors().left, 15)
        .right(contentView->anchors().right, -15)
        .height(smsHeight);
    // The frame is set, then laid out at once, so the subviews fit the new width before the
    // content size is set.
    contentView->setFrame(QRectF(0, 0, width, height));
    contentView->setNeedsLayout();
    contentView->layoutIfNeeded();
    scrollView->setContentSize(QSizeF(width, height));
}

void OVVisitWinDataController::configUIDisplay() {
    sendMsgSwitch->setOn(true);
    // Only the shown choice is cleared; visitState is whatever the current winInfo carries.
    resultfield->setText(QString());
    visitUserInfoView->configForWinInfo(winInfo);
    // Any positive checkState counts as arrived, and any positive orderCount as ordered.
    arrivalView->configForTitle(u"有无到场"_s, winInfo.checkState > 0 ? u"到场"_s : u"未到场"_s);
    hasOrderView->configForTitle(u"有无下单"_s, winInfo.orderCount > 0 ? u"下单"_s : u"未下单"_s);
    giftView->configForTitle(u"所中奖品"_s, winInfo.giftName);
    remarkView->setText(winInfo.visitNote);
    smsLabel->setText(winInfo.smsTxt);
    layoutContent();
}

// Returning false keeps the field from editing; the sheet sets both the shown text and visitState.
bool OVVisitWinDataController::textFieldShouldBeginEditing(platform::TextField *) {
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    for (qsizetype i = 0; i < results().size(); ++i) {
        const QString text = results().at(i);
        sheet->addAction({text, platform::AlertAction::Style::Default,
                          platform::guard(this,
                                          [this, text, i] {
                                              resultfield->setText(text);
                                              winInfo.visitState = QString::number(i + 1);
                                          }),
                          QColor()});
    }
    // Cancel leaves the previous choice as it was.
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, QColor()});
    presentViewController(sheet, true);
    return false;
}

void OVVisitWinDataController::makePhoneCall() {
    // With no mobile number the call button does nothing.
    if (winInfo.contactMobile.isEmpty()) return;
    platform::system::dial(winInfo.contactMobile);
}

void OVVisitWinDataController::commitButtonClicked() {
    commitVisitResult();
}

void OVVisitWinDataController::commitVisitResult() {
    // An empty or non-numeric state converts to 0 and is rejected, while "2" passes.
    if (winInfo.visitState.toInt() < 1) {
        hl_showError(view(), u"请选择回访结果"_s);
        return;
    }
    QVariantMap params;
    // Only null strings are left out; an empty but non-null value is still sent as "".
    const auto put = [&params](const QString &key, const QString &value) {
        if (!value.isNull()) params.insert(key, value);
    };
    put(u"fair_id"_s, winInfo.fairId);
    put(u"id"_s, winInfo.infoId);
    put(u"win_id"_s, winInfo.winId);
    put(u"visit_note"_s, remarkView->text());
    put(u"is_sms"_s, sendMsgSwitch->isOn() ? u"1"_s : u"0"_s);
    put(u"visit_state"_s, winInfo.visitState);
    // Checked after validation, so a tap while a submit is in flight is dropped silently, but a
    // missing result still shows its error.
    if (!committing_.begin()) return;
    hl_showActivityMessage(view(), u"提交中……"_s);
    requests_.own(OVBaseReq::setFairWinWithParamer(
        params, platform::guard(this, [this](bool success, const QString &message) {
            // On success the guard stays closed; it is released through the end() wrapper once the
            // next winner arrives.
            if (success) {
                randomNextVisitWinInfo();
                return;
            }
            // A failed submit reopens the guard so the same answer can be sent again.
            committing_.cancel();
            hl_showError(view(), message);
        })));
}

void OVVisitWinDataController::randomNextVisitWinInfo() {
    // end() wraps the fetch's callback, so the submit button only reopens after the next winner's
    // fetch has answered.
    requests_.own(OVBaseReq::randomWinUserInfoWithFairId(
        winInfo.fairId, committing_.end(platform::guard(
                            this, [this](bool success, const QJsonObject &data, const QString &message) {
                                if (!success) {
                                    // The window outlives the screen, so the message stays after the screen
                                    // has gone.
                                    hl_showError(platform::rootView(view()), message);
                                    if (platform::NavigationController *stack = navigationController())
                                        stack->popViewController(true);
                                    return;
                                }
                                // A reply without a winId keeps the current winner on screen,
                                // though the success message still shows.
                                const OVWinInfo next = platform::map<OVWinInfo>(data);
                                if (!next.winId.isEmpty()) {
                                    winInfo = next;
                                    configUIDisplay();
                                }
                                hl_showSuccess(view(), message);
                            }))));
}
