#include "tickets/OVCheckTicketAlertView.h"

#include "AppEntry/AppDelegate.h"

OVCheckTicketAlertView::OVCheckTicketAlertView(QWidget *parent) : platform::View(parent) {
    setTag(kTag);
}

void OVCheckTicketAlertView::show() {
    platform::Window *window = orvoDelegate()->window.get();
    setFrame(window->bounds());
    window->addSubview(this);
}
