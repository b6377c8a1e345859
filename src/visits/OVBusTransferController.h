#pragma once

#include "platform/ui/ViewController.h"

// The shuttle-bus pick-up list. For now it shows its title only.
class OVBusTransferController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVBusTransferController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
