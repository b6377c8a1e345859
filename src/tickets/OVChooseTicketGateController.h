#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTicketEntrance.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace platform {
class Button;
class CollectionView;
}  // namespace platform

// The gate chooser: a small box with a grid of gate names over the dimmed opener. "确定" hands the
// chosen gate (the first until another is tapped) to sureHandle and leaves the dismissal to the opener;
// the close button dismisses the chooser and hands nothing over.
class OVChooseTicketGateController : public platform::ViewController {
    Q_OBJECT
public:
    using SureHandle =
        std::function<void(OVChooseTicketGateController *chooser, const OVTicketEntrance &entrance)>;

    explicit OVChooseTicketGateController(const QList<OVTicketEntrance> &entrances,
                                          QObject *parent = nullptr);

    // The opener stays visible under the dimmed background.
    platform::ModalPresentationStyle modalPresentationStyle() const override {
        return platform::ModalPresentationStyle::Custom;
    }

    void setSureHandle(SureHandle handle) { sureHandle = std::move(handle); }
    void closeClicked();
    void sureClicked();

    QList<OVTicketEntrance> entrances;  // in the server's order
    platform::IndexPath selectedGatePath;
    QPointer<platform::CollectionView> gateCollectionView;
    SureHandle sureHandle;
    platform::Button *sureButton = nullptr;
    platform::Button *closeButton = nullptr;

protected:
    void viewDidLoad() override;

private:
    void createUI();
};
