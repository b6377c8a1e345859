#pragma once

#include "platform/ui/Image.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform {
class BarButtonItem;
}

// A picture of the picker's resource bundle "HLPhotoPicker" by name; null when missing.
platform::Image photoPickerImage(const QString &imageName);

// The picker screens' back button (40 x 44, the bundle's back arrow), running `action` on a tap while
// `receiver` lives.
platform::BarButtonItem *photoPickerBackItem(QObject *receiver, std::function<void()> action);
