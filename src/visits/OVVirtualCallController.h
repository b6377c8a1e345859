#pragma once

#include "platform/ui/ViewController.h"

// The virtual-number dialling screen. For now it shows its title only.
class OVVirtualCallController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVVirtualCallController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
