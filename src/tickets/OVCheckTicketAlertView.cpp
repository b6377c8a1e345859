#include "tickets/OVCheckTicketAlertView.h"

#include "platform/ui/Window.h"

OVCheckTicketAlertView::OVCheckTicketAlertView(QWidget *parent) : platform::View(parent) {
    setTag(kTag);
}

void OVCheckTicketAlertView::show() {
    platform::Window *window = platform::Window::keyWindow();
    if (!window) return;
    setFrame(window->bounds());
    window->addSubview(this);
}
