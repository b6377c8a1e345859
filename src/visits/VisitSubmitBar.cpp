/*
 * Lays out the submit bar with constraints that run from right to left. The switch sits 15 points
 * from the right edge, the "发送短信" title sits 15 points to its left, and the button fills whatever
 * is left, starting 15 points from the left edge. Each view is constrained to one added before it,
 * so the order of the steps must stay.
 */
#include "visits/VisitSubmitBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

VisitSubmitBar::VisitSubmitBar(QWidget *parent) : platform::View(parent) {
    setBackgroundColor(Qt::white);

    auto *barLine = new platform::View();
    barLine->setBackgroundColor(colorWithHexString(u"#F8F8F8"_s));
    addSubview(barLine);
    // A 1-point rule along the top edge, the full width of the bar.
    platform::ConstraintMaker::make(barLine)
        .left(anchors().left)
        .right(anchors().right)
        .top(anchors().top)
        .height(1);

    sendMsgSwitch = new platform::Switch();
    addSubview(sendMsgSwitch);
    platform::ConstraintMaker::make(sendMsgSwitch).right(anchors().right, -15).centerY(anchors().centerY);

    auto *smsTitle = new platform::Label(u"发送短信"_s);
    smsTitle->setTextColor(colorWithHexString(u"#999999"_s));
    addSubview(smsTitle);
    platform::ConstraintMaker::make(smsTitle)
        .right(sendMsgSwitch->anchors().left, -15)
        .centerY(anchors().centerY);

    commitButton = new platform::Button(platform::Button::Type::System);
    commitButton->setBackgroundColor(colorWithHexString(u"18B4ED"_s));
    commitButton->setTitle(u"提交"_s);
    commitButton->setTitleColor(Qt::white);
    commitButton->setCornerRadius(4);
    addSubview(commitButton);
    // The button has no width of its own: it spans from 15 points after the left edge to 15 points
    // before the title, so a longer title narrows it.
    platform::ConstraintMaker::make(commitButton)
        .left(anchors().left, 15)
        .right(smsTitle->anchors().left, -15)
        .centerY(anchors().centerY)
        .height(44);
}

VisitSubmitBar *VisitSubmitBar::addTo(platform::View *root) {
    auto *bar = new VisitSubmitBar();
    root->addSubview(bar);
    // A height of 65 around a centred 44-point button leaves 10.5 points above and below.
    platform::ConstraintMaker::make(bar)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(root->safeArea().bottom)
        .height(65);
    return bar;
}
