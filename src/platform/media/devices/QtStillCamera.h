#pragma once

#include "platform/scan/StillCamera.h"

namespace platform::scan {

// The device's default camera through QtMultimedia: started for each picture and stopped after it.
class QtStillCamera : public StillCamera {
public:
    bool isAvailable() const override;
    void capture(QObject *context, Completion completion) override;
};

}  // namespace platform::scan
