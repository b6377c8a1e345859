#include "welfare/HLWelfareCheckConfirmController.h"

HLWelfareCheckConfirmController::HLWelfareCheckConfirmController(QObject *parent)
    : platform::ViewController(parent) {}

void HLWelfareCheckConfirmController::setWelfareItem(const HLWelfareItem &item) { m_welfareItem = item; }

void HLWelfareCheckConfirmController::viewDidLoad() {
    setTitle(QStringLiteral("福利信息"));
    view()->setBackgroundColor(Qt::white);
}
