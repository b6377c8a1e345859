#pragma once

#include "gifts/HLRedeemOrderItem.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <utility>

class HLTextField;
namespace platform {
class Button;
class Label;
}

// The card of the order-amount alert: the order, the paid amount, the choice whether the order amount
// is known, the order amount and "确定". The redemption screen owns what the controls do.
class HLOrderAmountCard : public platform::View {
    Q_OBJECT
public:
    explicit HLOrderAmountCard(const HLRedeemOrderItem &order, QWidget *parent = nullptr);

    QPointer<HLTextField> payInputTextField;    // tag 2
    QPointer<HLTextField> orderInputTextField;  // tag 3
    QPointer<platform::Button> knowBtn;
    QPointer<platform::Button> unKnowBtn;
    QPointer<platform::Button> orderInputRightBtn;
    // Shown only once a submission has failed: the way out of the alert.
    QPointer<platform::Button> closeBtn;

private:
    platform::Label *addTitle();
    std::pair<platform::Label *, double> addOrder(const HLRedeemOrderItem &order, platform::View *above,
                                                  double width);
    void addAmountRows(platform::View *above);
    void addConfirmRow();
    void addCloseButton();
    HLTextField *amountField(int tag);
    platform::Button *choiceButton(const QString &title);
};
