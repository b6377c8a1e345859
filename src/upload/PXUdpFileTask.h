#pragma once

#include "platform/fileupload/UdpFileUploadTask.h"

class HLUdpFileTaskManager;

// The application's upload job: hands the framework's progress and end to the upload manager.
class PXUdpFileTask : public UdpFileUploadTask {
public:
    PXUdpFileTask(const QString &guid, HLUdpFileTaskManager &manager);

    void OnTaskFinish(int result) override;
    void OnTaskProgress(int total, int completed, int rate, int fileIndex) override;

private:
    HLUdpFileTaskManager &manager_;
};
