#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// One running upload job's blocks, kept by the upload manager until the job ends or is cancelled.
struct HLUdpFileTaskItem {
    using ProgressHandler = std::function<void(const QString &guid, int totalCount, int completedCount,
                                               int rate, int multifileIndex, double progress)>;
    using CompletionHandler = std::function<void(int result, const QString &guid, const QStringList &urlList,
                                                 const QString &message)>;

    QString reqGuid;
    CompletionHandler completionHandler;
    ProgressHandler progressHandler;
};
