#pragma once

#include "platform/ui/ViewController.h"

#include <functional>

class HLRedeemAlertSlot;
class HLRedeemListController;

// What every part of the redemption screen may ask of the screen: the screen itself as a view controller
// (its view for waits and notices, presentations, its navigation), its one alert slot and the list of the
// tab on show (nullptr before its page exists).
struct HLRedeemScreenSide {
    platform::ViewController *controller = nullptr;
    HLRedeemAlertSlot *alerts = nullptr;
    std::function<HLRedeemListController *()> shownList;

    platform::View *view() const { return controller->view(); }
};
