#include "visits/OVVirtualCallController.h"

OVVirtualCallController::OVVirtualCallController(QObject *parent) : platform::ViewController(parent) {}

void OVVirtualCallController::viewDidLoad() {
    setTitle(QStringLiteral("虚拟拨号"));
    view()->setBackgroundColor(Qt::white);
}
