#include "welfare/HLWelfareCheckRecordController.h"

HLWelfareCheckRecordController::HLWelfareCheckRecordController(QObject *parent)
    : platform::ViewController(parent) {}

void HLWelfareCheckRecordController::viewDidLoad() {
    setTitle(QStringLiteral("核销记录"));
    view()->setBackgroundColor(Qt::white);
}
