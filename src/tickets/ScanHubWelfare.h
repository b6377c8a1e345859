#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "welfare/HLWelfareItem.h"

#include <QObject>
#include <QString>

class ScanHubLink;

// The scan hub's welfare route: a "welfare:" code is looked up; a coupon or gift voucher is verified on the
// hub's confirmation, a cash-back voucher on the welfare folder's own form.
class ScanHubWelfare : public QObject {
public:
    explicit ScanHubWelfare(ScanHubLink &hub);

    void welfareCheck(const QString &code);
    void clickWelfareCancelBtn();
    void clickWelfareConfirmBtn();

    // The voucher of the last welfare code looked up.
    const HLWelfareItem &welfareItem() const { return welfareItem_; }

private:
    void showWelfareConfirmation();
    void openWelfareForm();

    ScanHubLink &hub_;
    HLWelfareItem welfareItem_;
    // One verification out at a time, and none after the voucher was used.
    platform::SubmitGuard verifying_;
    platform::net::RequestOwner requests_{this};
};
