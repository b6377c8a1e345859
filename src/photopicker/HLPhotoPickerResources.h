#pragma once

#include "platform/ui/Image.h"

#include <QString>

// A picture of the picker's resource bundle "HLPhotoPicker" by name; null when missing.
platform::Image photoPickerImage(const QString &imageName);
