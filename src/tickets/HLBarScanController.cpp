#include "tickets/HLBarScanController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "uikit/HLWebViewController.h"

using namespace Qt::StringLiterals;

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
