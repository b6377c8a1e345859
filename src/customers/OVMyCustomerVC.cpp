#include "customers/OVMyCustomerVC.h"

OVMyCustomerVC::OVMyCustomerVC(QObject *parent) : platform::ViewController(parent) {}

void OVMyCustomerVC::viewDidLoad() {
    setTitle(QStringLiteral("我的业主管理"));
    view()->setBackgroundColor(Qt::white);
}
