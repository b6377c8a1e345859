#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

// The on-site ticket sale of one fair. For now it shows its title only; the payment code comes with the
// tickets screens.
class OVTicketSaleController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTicketSaleController(QObject *parent = nullptr);

    // The fair whose tickets are sold; set before the push.
    QString fireId;

protected:
    void viewDidLoad() override;
};
