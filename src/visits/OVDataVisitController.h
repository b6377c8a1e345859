#pragma once

#include "platform/ui/ViewController.h"

// The return-visit screen. For now it shows its title only; the call-back pools come with the visit screens.
class OVDataVisitController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVDataVisitController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
