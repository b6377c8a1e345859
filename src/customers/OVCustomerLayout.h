#pragma once

// Sizes the homeowner screens take from the device.
class OVCustomerLayout {
public:
    // The top bar with the status bar: 88 on a phone (not a tablet) of system 11 or later whose window has
    // a bottom safe-area inset, else 64.
    static double topBarHeight();
};
