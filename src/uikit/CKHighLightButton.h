#pragma once

#include "platform/ui/Button.h"

// A button that shows a colour behind itself while pressed, for 0.1 s after release as well.
class CKHighLightButton : public platform::Button {
    Q_OBJECT
public:
    explicit CKHighLightButton(QWidget *parent = nullptr) : platform::Button(parent) {}

    QColor highlightedColor;
    static constexpr double releaseDelay = 0.1;

    void setHighlighted(bool highlighted) override;
};
