#pragma once

#include "platform/ui/ViewController.h"

// The list of the signed-in staff member's homeowners. For now it shows its title only; the list comes with
// the homeowner screens.
class OVMyCustomerVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVMyCustomerVC(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
