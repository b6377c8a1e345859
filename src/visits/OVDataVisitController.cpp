#include "visits/OVDataVisitController.h"

OVDataVisitController::OVDataVisitController(QObject *parent) : platform::ViewController(parent) {}

void OVDataVisitController::viewDidLoad() {
    setTitle(QStringLiteral("数据回访"));
    view()->setBackgroundColor(Qt::white);
}
