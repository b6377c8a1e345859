#pragma once

#include "platform/ui/View.h"

namespace platform {
class Label;
}

// The panel the scan hub lays over the camera picture after a card-gate or exhibitor-gate check: the
// server's message and the scanned number, green for a successful scan and red otherwise.
class OVCarmenTipView : public platform::View {
    Q_OBJECT
public:
    explicit OVCarmenTipView(const QRectF &frame = {}, QWidget *parent = nullptr);

    platform::Label *messageLabel = nullptr;
    platform::Label *barcodeLabel = nullptr;
    // Where the message's vertical centre sits against the panel's (0: centred; -10: above).
    double messageCenterYOffset() const { return messageCenterYOffset_; }

    void setMessage(const QString &message, const QString &ticketNumber);

private:
    void setupViews();
    void placeMessage(double centerYOffset);

    double messageCenterYOffset_ = 0;
};
