#pragma once

#include "platform/ui/View.h"
#include "tickets/OVCheckTicketResultModel.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// "退还押金": asks at the gate whether the deposit of an inspected ticket is refunded now. It sends nothing
// and never hides itself: the choice, the scanned code and the record go back to the owner's block.
class OVRefundDepositTipView : public platform::View {
    Q_OBJECT
public:
    using OperateHandle = std::function<void(bool refund, const QString &barCode,
                                             const std::shared_ptr<OVCheckTicketResultModel> &ticket)>;

    explicit OVRefundDepositTipView(const QRectF &frame = {}, QWidget *parent = nullptr);

    std::shared_ptr<OVCheckTicketResultModel> ticketModel;
    QString barCode;
    OperateHandle opreateHandle;

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> ticketLabel;
    QPointer<platform::Label> phoneLabel;
    QPointer<platform::Label> activityLabel;
    QPointer<platform::ImageView> tipView;
    platform::Button *refundButton = nullptr;
    platform::Button *keepButton = nullptr;

    void configTicket(const std::shared_ptr<OVCheckTicketResultModel> &ticket);
    void refundClicked();
    void confuseClicked();

private:
    void setupViews();
};
