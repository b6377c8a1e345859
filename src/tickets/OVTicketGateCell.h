#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "tickets/OVTicketEntrance.h"

namespace platform {
class Label;
}

// One gate of the gate chooser: its name on white, on light grey while it is the chosen gate.
class OVTicketGateCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit OVTicketGateCell(const QString &reuseIdentifier = {});

    void configEntranceItem(const OVTicketEntrance &entrance);
    void setSelected(bool selected) override;

    platform::Label *titleLabel = nullptr;
};
