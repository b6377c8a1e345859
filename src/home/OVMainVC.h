#pragma once

#include "platform/ui/ViewController.h"

// The home screen: the hub of every feature once the staff member is signed in. For now it shows its
// title only; the scan button, the shortcuts and the feature grid come with the features.
class OVMainVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVMainVC(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
