#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class OVAlertView;

namespace platform {
class ImageView;
class Label;
class SegmentedControl;
class Button;
}  // namespace platform

// "收取押金": the deposit of a just-issued outreach ticket, paid by scanning the code on screen (Alipay or
// WeChat) or through the payment app on this phone. Every code belongs to an order; the screen polls the
// pay state of all its orders and also hears of a payment through a push or the payment app's result.
class OVPayTicketMoneyVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVPayTicketMoneyVC(QObject *parent = nullptr);

    // Handed over by the new-customer form before the push.
    QString ticket_num;
    QString ticket_id;
    QString fair_id;
    QString ticket_price;
    // 0 Alipay, 1 WeChat.
    uint payMoneyType = 0;

    // The order whose code is on screen; every order id received, oldest first.
    QString oderId;
    QStringList allOrderIds;
    // Pay-state polls sent since the last order id.
    qint32 reqCount = 0;

    QPointer<platform::ImageView> codeImageView;
    QPointer<platform::ImageView> payTypeImageView;
    QPointer<platform::SegmentedControl> segmentedControl;
    QPointer<platform::Label> refreshLabel;
    QPointer<platform::Button> payAliBtn;

    void configRemindeLabel();
    void didChangePayType(platform::SegmentedControl *control);
    void payAliBtnClick();
    void didAgreePayAli();
    void requestForTicketCode();
    void requestForTicketCodeRefresh();
    void setOderId(const QString &orderId);
    void requestForOrderPayState();
    void payOrderSuccess();
    void cancelHandle();
    void cancelTicket();

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void configNavigationItem();
    void createUI();
    void codeArrived(bool success, const QString &qrCode, const QString &orderId, const QString &message,
                     double side);
    void showCode(const QString &qrCode, double side);
    void codeFailed(const QString &message);
    void payResultArrived(const QVariantMap &result);
    void confirmPaidOnce();
    void payOrderIdPushed(const QString &orderId);
    void refreshTapped();
    void closeCancelPrompt();

    QPointer<platform::Label> remindLabel;
    // Polls of an older order id's series answer into nothing: only the newest series reschedules.
    quint64 pollSeries_ = 0;
    // One code, one settlement and one cancel at a time, however often the person taps.
    platform::SubmitGuard coding_;
    platform::SubmitGuard settling_;
    platform::SubmitGuard cancelling_;
    // The deposit is known paid (pushed, polled, or the payment app's word confirmed by the server): no
    // order is handed to the payment app, no new code is shown and no poll is armed any more.
    bool paid_ = false;
    // Cancels the person has confirmed: a settlement sent before the latest one hands nothing to the
    // payment app.
    quint64 cancelsConfirmed_ = 0;
    // "是否取消此订单？" while it is up. It sits on the window, not on the screen, so it is closed by hand.
    QPointer<OVAlertView> cancelPrompt_;
    platform::net::RequestOwner requests_{this};
};
