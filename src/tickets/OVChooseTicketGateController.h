#pragma once

#include "platform/ui/ViewController.h"
#include "tickets/OVTicketEntrance.h"

#include <QList>
#include <functional>

namespace platform {
class Button;
}

// The gate chooser: a small box of gate names over the dimmed opener. "确定" hands the chosen gate (the
// first until another is tapped) to sureHandle and leaves the dismissal to the opener; the close button
// dismisses the chooser and hands nothing over. For now the gates are plain buttons in a column.
class OVChooseTicketGateController : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVChooseTicketGateController(const QList<OVTicketEntrance> &entrances,
                                          QObject *parent = nullptr);

    platform::ModalPresentationStyle modalPresentationStyle() const override {
        return platform::ModalPresentationStyle::Custom;
    }

    void closeClicked();
    void sureClicked();

    QList<OVTicketEntrance> entrances;
    int selectedGate = 0;
    std::function<void(OVChooseTicketGateController *chooser, const OVTicketEntrance &entrance)> sureHandle;
    QList<platform::Button *> gateButtons;
    platform::Button *sureButton = nullptr;
    platform::Button *closeButton = nullptr;

protected:
    void viewDidLoad() override;

private:
    void selectGate(int index);
};
