#pragma once

#include "platform/ui/Button.h"

// A button that shows its image above its title, both centred across the button.
class OVCenterButton : public platform::Button {
    Q_OBJECT
public:
    using platform::Button::Button;

    void layoutSubviews() override;
};
