#pragma once

#include "platform/ui/ViewController.h"
#include "welfare/HLWelfareItem.h"

// The cash-back verification form. For now it holds the voucher and shows its title only.
class HLWelfareCheckConfirmController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLWelfareCheckConfirmController(QObject *parent = nullptr);

    // Set before the view loads; the form never looks a voucher up itself.
    void setWelfareItem(const HLWelfareItem &item);
    const HLWelfareItem &welfareItem() const { return m_welfareItem; }

protected:
    void viewDidLoad() override;

private:
    HLWelfareItem m_welfareItem;
};
