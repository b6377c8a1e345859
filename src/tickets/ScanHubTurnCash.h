#pragma once

#include "platform/net/RequestOwner.h"

#include <QObject>
#include <QPointer>
#include <QString>

class OVTurnCashTipView;
class ScanHubLink;

// The scan hub's balance to cash: a ticket number looks its balance up on a panel, which pays it out.
class ScanHubTurnCash : public QObject {
public:
    explicit ScanHubTurnCash(ScanHubLink &hub);

    // Turn NO looks the balance up, YES pays it out.
    void tickRefund(const QString &ticketNumber, bool turn);
    // Drops the balance panel when there is one, and re-arms the scanner in any case.
    void removeTurnCashTipView();

    // Made for each look-up and dropped when it is done with.
    OVTurnCashTipView *turnCashTipView() const;

private:
    OVTurnCashTipView *turnCashTip();

    ScanHubLink &hub_;
    QPointer<OVTurnCashTipView> turnCashTipView_;
    platform::net::RequestOwner requests_{this};
};
