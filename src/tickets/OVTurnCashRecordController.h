#pragma once

#include "platform/ui/ViewController.h"

// The balance-to-cash records. For now it shows its title only.
class OVTurnCashRecordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVTurnCashRecordController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
