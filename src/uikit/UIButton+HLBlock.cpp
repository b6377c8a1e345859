#include "uikit/UIButton+HLBlock.h"

namespace {

// Holds the button's block; a child of the button, so it goes with it.
class HLButtonBlock : public QObject {
public:
    explicit HLButtonBlock(platform::Button *button) : QObject(button) { setObjectName(name()); }
    static QString name() { return QStringLiteral("hl_buttonEventsBlock"); }

    std::function<void(platform::Button *)> block;
    // The events already wired: wiring one twice would run the block twice.
    int events = 0;
};

HLButtonBlock *blockOf(platform::Button *button) {
    QObject *holder = button->findChild<QObject *>(HLButtonBlock::name(), Qt::FindDirectChildrenOnly);
    return holder ? static_cast<HLButtonBlock *>(holder) : new HLButtonBlock(button);
}

void hl_blcokButtonClicked(platform::Button *button) {
    if (HLButtonBlock *holder = blockOf(button); holder->block) holder->block(button);
}

}  // namespace

void hl_addEventHandler(platform::Button *button, std::function<void(platform::Button *)> block,
                        int controlEvents) {
    HLButtonBlock *holder = blockOf(button);
    holder->block = std::move(block);
    const int added = controlEvents & ~holder->events;
    holder->events |= controlEvents;
    auto run = [button] { hl_blcokButtonClicked(button); };
    if (added & HLControlEventTouchDown) QObject::connect(button, &platform::Button::touchDown, holder, run);
    if (added & HLControlEventTouchUpInside)
        QObject::connect(button, &platform::Button::touchUpInside, holder, run);
}
