#pragma once

#include "ScanHubFixture.h"
#include "platform/ui/CustomAlertController.h"

#include <QJsonObject>

namespace tickettest {

// The scan hub of the welfare type, with the voucher look-up and the verification scripted.
class WelfareRouteFixture : public ScanHubFixture {
protected:
    static inline const QString kGetWelfare = QStringLiteral("harlo.erp.vrk.getUserWelfare");
    static inline const QString kVerification = QStringLiteral("harlo.erp.vrk.verification");

    // A voucher of the type as the look-up answers it: 1 coupon, 2 cash-back, 3 gift.
    static QJsonObject voucher(int type) {
        return orvotest::ok(QJsonObject{{"u_welfare_id", QStringLiteral("W-%1").arg(type)},
                                        {"type", type},
                                        {"title", type == 3 ? "礼品福利" : "家博会满减券"},
                                        {"coupon_money", "50"},
                                        {"full_money", "100"},
                                        {"seller_id", "12"},
                                        {"seller_name", "欧派橱柜"},
                                        {"use_start_time", "1733011200"},
                                        {"use_end_time", "1798732800"}});
    }

    void SetUp() override {
        ScanHubFixture::SetUp();
        server.reply(kVerification, orvotest::ok());
        hub = openHub(ScanType::Welfare);
    }
    platform::CustomAlertController *confirmation() const {
        return presented<platform::CustomAlertController>();
    }
    // Scans a voucher code of the type and waits for the look-up's reply to be shown.
    bool lookUp(int type, const std::function<bool()> &shown) {
        server.reply(kGetWelfare, voucher(type));
        return scanAndWait(QStringLiteral("welfare:2026121400%1").arg(type), kGetWelfare, shown);
    }
    bool armed() const { return !hub->enalbeScanRusultForDelay; }

    HLBarScanController *hub = nullptr;
};

}  // namespace tickettest
