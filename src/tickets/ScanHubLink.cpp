#include "tickets/ScanHubLink.h"

#include "platform/ui/ViewController.h"

platform::View *ScanHubLink::view() {
    return screen().view();
}

platform::NavigationController *ScanHubLink::navigationController() {
    return screen().navigationController();
}
