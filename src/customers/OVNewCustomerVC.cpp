#include "customers/OVNewCustomerVC.h"

OVNewCustomerVC::OVNewCustomerVC(QObject *parent) : platform::ViewController(parent) {}

void OVNewCustomerVC::viewDidLoad() {
    setTitle(QStringLiteral("新增业主"));
    view()->setBackgroundColor(Qt::white);
}
