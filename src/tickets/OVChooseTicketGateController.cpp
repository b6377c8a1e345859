#include "tickets/OVChooseTicketGateController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using namespace Qt::StringLiterals;

OVChooseTicketGateController::OVChooseTicketGateController(const QList<OVTicketEntrance> &entrances,
                                                           QObject *parent)
    : platform::ViewController(parent), entrances(entrances) {}

void OVChooseTicketGateController::viewDidLoad() {
    view()->setBackgroundColor(QColor(0, 0, 0, 128));

    auto *box = new platform::View();
    box->setBackgroundColor(Qt::white);
    view()->addSubview(box);

    auto *title = new platform::Label();
    title->setText(u"选择检票口"_s);
    title->setFont(platform::Font::boldSystem(17));
    title->setTextColor(QColor(0x2a, 0x2a, 0x2a));
    box->addSubview(title);
    platform::ConstraintMaker::make(title).centerX(box->anchors().centerX).top(box->anchors().top, 29);

    platform::View *above = title;
    double aboveGap = 29;
    for (int i = 0; i < entrances.size(); ++i) {
        auto *gate = new platform::Button();
        gate->setTitle(entrances[i].name);
        gate->setTitleColor(QColor(0x2a, 0x2a, 0x2a));
        gate->setCornerRadius(4);
        gate->setBorderWidth(0.5);
        gate->setBorderColor(Qt::lightGray);
        connect(gate, &platform::Button::touchUpInside, this, [this, i] { selectGate(i); });
        box->addSubview(gate);
        platform::ConstraintMaker::make(gate)
            .top(above->anchors().bottom, aboveGap)
            .left(box->anchors().left, 22)
            .right(box->anchors().right, -22)
            .height(30);
        gateButtons.append(gate);
        above = gate;
        aboveGap = 15;
    }

    sureButton = new platform::Button(platform::Button::Type::System);
    sureButton->setTitle(u"确定"_s);
    sureButton->setTitleColor(Qt::white);
    sureButton->setBackgroundColor(QColor(0xe2, 0x54, 0x54));
    sureButton->setCornerRadius(6);
    connect(sureButton, &platform::Button::touchUpInside, this, &OVChooseTicketGateController::sureClicked);
    box->addSubview(sureButton);
    platform::ConstraintMaker::make(sureButton)
        .top(above->anchors().bottom, 20)
        .left(box->anchors().left, 10)
        .right(box->anchors().right, -10)
        .height(40);

    const double boxHeight = 29 + 20 + 29 + entrances.size() * 45 + 20 + 40 + 15;
    platform::ConstraintMaker::make(box).center(view()->anchors()).size({300, boxHeight});

    closeButton = new platform::Button(platform::Button::Type::System);
    closeButton->setTitle(u"关闭"_s);
    closeButton->setTitleColor(Qt::white);
    connect(closeButton, &platform::Button::touchUpInside, this, &OVChooseTicketGateController::closeClicked);
    view()->addSubview(closeButton);
    platform::ConstraintMaker::make(closeButton)
        .centerX(view()->anchors().centerX)
        .top(box->anchors().bottom, 15);

    selectGate(0);
}

void OVChooseTicketGateController::selectGate(int index) {
    selectedGate = index;
    for (int i = 0; i < gateButtons.size(); ++i)
        gateButtons[i]->setBackgroundColor(i == index ? QColor(0xf1, 0xf1, 0xf1) : QColor(Qt::white));
}

void OVChooseTicketGateController::sureClicked() {
    if (selectedGate < 0 || selectedGate >= entrances.size()) return;
    if (sureHandle) sureHandle(this, entrances[selectedGate]);
}

void OVChooseTicketGateController::closeClicked() {
    dismissViewController(true);
}
