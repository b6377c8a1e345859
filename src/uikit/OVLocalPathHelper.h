#pragma once

#include <QString>

// The app's folders and the per-account archive files, which lie in
// Documents/<account>/ArchiverPath (the folder is made on the first request).
class OVLocalPathHelper {
public:
    // Looked up once per process.
    static QString documentsPath();
    static QString cachesPath();

    static QString ovPath_activityListPath();
    static QString ovPath_activityLimitListPath();
    static QString ovPath_CustomerDetailConfigPath();

    // The signed-in account as one folder name: itself when made of ASCII letters and digits only,
    // else "_" and the hex digits of its UTF-8 bytes, so no account can climb out of Documents.
    static QString accountFolderName(const QString &account);
};
