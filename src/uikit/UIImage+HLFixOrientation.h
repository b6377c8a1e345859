#pragma once

#include "platform/ui/Image.h"

// The image redrawn standing up at scale 1; an upright image is returned as it is.
platform::Image hl_fixOrientation(const platform::Image &image);
