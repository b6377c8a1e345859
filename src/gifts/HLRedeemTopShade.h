#pragma once

#include "platform/ui/View.h"

// The dark fade over the top of the camera picture, so the white back button and tab titles stay
// readable on any picture. Touches pass through it.
class HLRedeemTopShade : public platform::View {
    Q_OBJECT
public:
    // The fade runs from black at 0.8 at the top to clear at gradientHeight (it may reach past the view).
    HLRedeemTopShade(const QRectF &frame, double gradientHeight, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double gradientHeight_;
};
