#include "tickets/HLBarScanController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tickets/HLBlueScanResultController.h"
#include "uikit/HLWebViewController.h"

using namespace Qt::StringLiterals;

namespace {

// The card gate's scan type.
constexpr qint64 kCardGateScanType = 3;

}  // namespace

HLBarScanController::HLBarScanController(QObject *parent) : platform::ViewController(parent) {}

void HLBarScanController::viewDidLoad() {
    view()->setBackgroundColor(Qt::black);

    backButton = new platform::Button();
    backButton->setImage(platform::Image::named(u"OV_Navbar_back_high"_s));
    connect(backButton, &platform::Button::touchUpInside, this, &HLBarScanController::clickNavLeftBtn);
    view()->addSubview(backButton);
    platform::ConstraintMaker::make(backButton)
        .top(view()->safeArea().top)
        .left(view()->anchors().left, 5)
        .size({44, 44});

    titleLabel = new platform::Label();
    titleLabel->setText(topBarTitle.isEmpty() ? u"扫一扫"_s : topBarTitle);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(Qt::white);
    titleLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .centerX(view()->anchors().centerX)
        .centerY(backButton->anchors().centerY);

    if (codeScanFromType != kCardGateScanType) return;
    blueScanButton = new platform::Button();
    blueScanButton->setTitle(u"蓝牙扫码"_s);
    blueScanButton->setTitleColor(Qt::white);
    blueScanButton->titleLabel()->setFont(platform::Font::system(15));
    connect(blueScanButton, &platform::Button::touchUpInside, this,
            &HLBarScanController::didClickBlueScanBtn);
    view()->addSubview(blueScanButton);
    platform::ConstraintMaker::make(blueScanButton)
        .right(view()->anchors().right, -10)
        .centerY(backButton->anchors().centerY)
        .size({80, 44});
}

void HLBarScanController::didClickBlueScanBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new HLBlueScanResultController(), true);
}

void HLBarScanController::didFinishScan(const QString &text) {
    platform::NavigationController *stack = navigationController();
    const QString lower = text.toLower();
    if (lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s)) {
        if (!stack) return;
        auto *web = new HLWebViewController();
        web->setUrl(text);
        stack->pushViewController(web, true);
        return;
    }
    if (scanFinishBlock) scanFinishBlock(text);
    if (stack) stack->popViewController(true);
}

void HLBarScanController::clickNavLeftBtn() {
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}
