#include "home/OVMainVC.h"

OVMainVC::OVMainVC(QObject *parent) : platform::ViewController(parent) {}

void OVMainVC::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle(QStringLiteral("哈洛欧沃"));
    view()->setBackgroundColor(Qt::white);
}
