#include "visits/OVBusTransferController.h"

OVBusTransferController::OVBusTransferController(QObject *parent) : platform::ViewController(parent) {}

void OVBusTransferController::viewDidLoad() {
    setTitle(QStringLiteral("大巴车接送"));
    view()->setBackgroundColor(Qt::white);
}
