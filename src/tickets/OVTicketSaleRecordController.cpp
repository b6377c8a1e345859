#include "tickets/OVTicketSaleRecordController.h"

OVTicketSaleRecordController::OVTicketSaleRecordController(QObject *parent)
    : platform::ViewController(parent) {}

void OVTicketSaleRecordController::viewDidLoad() {
    setTitle(QStringLiteral("我的售票记录"));
    view()->setBackgroundColor(Qt::white);
}
