#pragma once

#include "platform/ui/ViewController.h"

// The form that registers a homeowner and issues an outreach ticket. For now it shows its title only.
class OVNewCustomerVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVNewCustomerVC(QObject *parent = nullptr);

    // The ticket number a scan brought, for the ticket-number row.
    QString qrScanCodeS;
    void setQrScanCodeS(const QString &code) { qrScanCodeS = code; }

protected:
    void viewDidLoad() override;
};
