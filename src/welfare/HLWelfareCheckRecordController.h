#pragma once

#include "platform/ui/ViewController.h"

// The list of one's welfare verifications. For now it shows its title only.
class HLWelfareCheckRecordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLWelfareCheckRecordController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
