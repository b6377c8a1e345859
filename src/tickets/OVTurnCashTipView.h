#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// The card that confirms turning a ticket's balance into cash: fair, phone, amount and the server's note
// over the camera picture. It sends nothing and never hides itself; the owner hears the taps through the
// two blocks and decides what happens to the panel.
class OVTurnCashTipView : public platform::View {
    Q_OBJECT
public:
    explicit OVTurnCashTipView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Replaces all five values; the ticket number is kept for "转现金" and never shown.
    void configTitle(const QString &title, const QString &phone, const QString &money, const QString &desc,
                     const QString &ticketNum);

    void didClickCancelBtn();
    void didClickSureBtn();

    platform::View *containerView = nullptr;
    platform::Label *titleLabel = nullptr;
    platform::Label *phoneLabel = nullptr;
    platform::Label *moneyLabel = nullptr;
    platform::Label *descLabel = nullptr;
    platform::View *lineView = nullptr;
    platform::Button *cancelBtn = nullptr;
    platform::Button *finishBtn = nullptr;

    QString ticketNum;
    std::function<void()> didClickCancelBtnBlock;
    std::function<void(const QString &ticketNum)> didClickFinishBtnBlock;

private:
    void commonInit();
};
