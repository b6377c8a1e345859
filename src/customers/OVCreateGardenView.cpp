/*
 * Builds a dimmed full-screen overlay with a white panel 280 high and inset 15 from the screen
 * sides. The panel holds a centred title and a divider, then two grey captions, each above a
 * bordered one-line value label, and then cancel and confirm buttons side by side. The constructor
 * does all the layout from the screen width at that moment.
 */
#include "customers/OVCreateGardenView.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIView+XXKit.h"

namespace {

platform::Label *makeLabel(platform::View *parent, const QRectF &frame, const QString &text,
                           const QColor &color, double fontSize) {
    auto *label = new platform::Label(parent);
    label->setFrame(frame);
    label->setText(text);
    label->setTextColor(color);
    label->setFont(platform::Font::system(fontSize));
    return label;
}

// A framed one-line value; a long text is cut by the label, not wrapped.
platform::Label *makeValueLabel(platform::View *parent, double y, double width, const QString &value) {
    // The leading space keeps the text off the border, and the label spans the panel less a
    // 12-point margin on each side.
    platform::Label *label = makeLabel(parent, QRectF(12, y, width - 24, 35), u' ' + value, Qt::black, 15);
    label->setNumberOfLines(1);
    label->setCornerRadius(5);
    label->setClipsToBounds(true);
    label->setBorderColor(QColor(222, 223, 225));
    label->setBorderWidth(0.5);
    return label;
}

platform::Button *makeButton(platform::View *parent, const QRectF &frame, const QString &title,
                             const QColor &color) {
    auto *button = new platform::Button(platform::Button::Type::System, parent);
    button->setFrame(frame);
    button->setTitle(title);
    button->setBackgroundColor(color);
    addCornerWithCornerRadius(button, 5, Qt::transparent);
    return button;
}

}  // namespace

OVCreateGardenView::OVCreateGardenView(const QString &navTitleS, const QString &titleS,
                                       const QString &titleContentS, const QString &subTitleS,
                                       const QString &subTitleContentS, QWidget *parent)
    : platform::View(parent) {
    setBackgroundColor(QColor(0, 0, 0, 102));
    // The panel is the screen width less 15 on each side, so a 375-wide screen gives w = 345.
    const double w = platform::DeviceInfo::screenSize().width() - 30;
    auto *panel = new platform::View(QRectF(15, 75, w, 280), this);
    panel->setBackgroundColor(Qt::white);
    alertView = panel;

    navTitleLabel = makeLabel(panel, QRectF(0, 0, w, 48), navTitleS, Qt::black, 18);
    navTitleLabel->setTextAlignment(Qt::AlignCenter);
    panel->addSubview(initLineViewWithFrame(QRectF(0, 48, w, 0.5)));
    makeLabel(panel, QRectF(12, 58, w - 24, 30), titleS, QColor(128, 128, 128), 15);
    titleContentLabel = makeValueLabel(panel, 88, w, titleContentS);
    makeLabel(panel, QRectF(12, 133, w - 24, 30), subTitleS, QColor(128, 128, 128), 15);
    subTitleContentLabel = makeValueLabel(panel, 163, w, subTitleContentS);

    // Each button is w/2 - 26 wide at x 12 and w/2 + 14, which leaves 12 at each edge and 28
    // between them; for w = 345 they span 12–158.5 and 186.5–333.
    platform::Button *cancel =
        makeButton(panel, QRectF(12, 215, w / 2 - 26, 42), QStringLiteral("取消"), QColor(128, 128, 128));
    // The callback is looked up at tap time, so it may be set after construction or left empty, in
    // which case the tap does nothing.
    connect(cancel, &platform::Button::touchUpInside, this, [this] {
        if (didClickCancelBtnBlock) didClickCancelBtnBlock();
    });
    platform::Button *done = makeButton(panel, QRectF(w / 2 + 14, 215, w / 2 - 26, 42),
                                        QStringLiteral("确定"), QColor(24, 180, 237));
    connect(done, &platform::Button::touchUpInside, this, [this] {
        if (didClickDoneBtnBlock) didClickDoneBtnBlock();
    });
}
