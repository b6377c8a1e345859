#include "tickets/OVTicketSaleController.h"

OVTicketSaleController::OVTicketSaleController(QObject *parent) : platform::ViewController(parent) {}

void OVTicketSaleController::viewDidLoad() {
    setTitle(QStringLiteral("现场售票"));
    view()->setBackgroundColor(Qt::white);
}
