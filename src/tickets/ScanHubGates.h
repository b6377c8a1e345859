#pragma once

#include "platform/net/RequestOwner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class OVCarmenTipView;
class OVCheckTicketResultVC;
class OVRefundDepositTipView;
class ScanHubLink;
struct OVCheckTicketResultModel;

// The scan hub's gates: the homeowner gate (with its deposit question and the pushed refunds of the result
// it opened), the card gate and the exhibitor gate.
class ScanHubGates : public QObject {
public:
    explicit ScanHubGates(ScanHubLink &hub);

    void checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund);
    void refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket, const QString &barCode,
                       bool refund);
    void carmenChectStatusForBarcode(const QString &barcode);
    void checkSellerExhibitorCode(const QString &code);
    void didReceiveDepositBackNoti(const QVariant &object);

    OVCarmenTipView *carmenTipView() const;
    OVRefundDepositTipView *refundTipView() const;
    OVCheckTicketResultVC *checkTicketCtl() const;

private:
    OVCarmenTipView *carmenTip();
    OVRefundDepositTipView *refundTip();
    void showCarmenTip(const QString &message, const QString &ticketNumber);
    void pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep);

    ScanHubLink &hub_;
    QPointer<OVCarmenTipView> carmenTipView_;
    QPointer<OVRefundDepositTipView> refundTipView_;
    // The result screen of the last successful homeowner check, while it lives.
    QPointer<OVCheckTicketResultVC> checkTicketCtl_;
    platform::net::RequestOwner requests_{this};
};
