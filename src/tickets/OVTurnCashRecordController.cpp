#include "tickets/OVTurnCashRecordController.h"

OVTurnCashRecordController::OVTurnCashRecordController(QObject *parent) : platform::ViewController(parent) {}

void OVTurnCashRecordController::viewDidLoad() {
    setTitle(QStringLiteral("转现记录"));
    view()->setBackgroundColor(Qt::white);
}
