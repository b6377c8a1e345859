#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

// The staff member's ticket sale records of one fair. For now it shows its title only.
class OVTicketSaleRecordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTicketSaleRecordController(QObject *parent = nullptr);

    // The fair of the records; set before the push.
    QString fireId;

protected:
    void viewDidLoad() override;
};
