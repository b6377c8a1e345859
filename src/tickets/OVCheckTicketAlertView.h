#pragma once

#include "platform/ui/View.h"

// The full-screen ticket-check alert of the gate screens. It lies on the window itself, above every
// screen, and carries its own tag so that signing out takes it away with the old screens.
class OVCheckTicketAlertView : public platform::View {
    Q_OBJECT
public:
    static constexpr int kTag = 201708030;

    explicit OVCheckTicketAlertView(QWidget *parent = nullptr);

    // Covers the application delegate's window.
    void show();
};
