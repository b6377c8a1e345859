/*
 * Passes each upload job's end and progress from the framework's callbacks to the manager given at
 * construction, tagged with the job's guid. The manager is held by reference, so it must outlive
 * the task.
 */
#include "upload/PXUdpFileTask.h"

#include "upload/HLUdpFileTaskManager.h"

PXUdpFileTask::PXUdpFileTask(const QString &guid, HLUdpFileTaskManager &manager)
    : UdpFileUploadTask(guid), manager_(manager) {}

void PXUdpFileTask::OnTaskFinish(int result) {
    manager_.udpFileUploadFinishWithResult(result, GetGuid(), GetResultUrl());
}

void PXUdpFileTask::OnTaskProgress(int total, int completed, int rate, int fileIndex) {
    manager_.udpFileUploadProgressWithGuid(GetGuid(), total, completed, rate, fileIndex);
}
