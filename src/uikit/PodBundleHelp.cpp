/*
 * Finds kit resource bundles inside the application's compiled-in Qt resources and loads pictures
 * from them. mainBundlePath makes sure the resource initialiser has run before it returns the
 * resource root. The bundle lookup tries the folder beside that root first, then the framework
 * folder, and bundleKey probes scaled file names inside whichever it finds.
 */
#include "uikit/PodBundleHelp.h"

#include <QDir>
#include <QFileInfo>

static void loadKitResources() {
    // The resources live in a static library: their initialiser runs only when called by name.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(uikit);
        return true;
    }();
    Q_UNUSED(loaded);
}

QString mainBundlePath() {
    loadKitResources();
    return QStringLiteral(":");
}

std::optional<QString> getCurrentBundleWithKey(const QString &key) {
    return getCurrentBundleWithKey(key, mainBundlePath());
}

std::optional<QString> getCurrentBundleWithKey(const QString &key, const QString &mainPath) {
    const QString beside = QStringLiteral("%1/%2.bundle").arg(mainPath, key);
    if (QFileInfo(beside).isDir()) return beside;
    const QString inFramework = QStringLiteral("%1/Frameworks/%2.framework/%2.bundle").arg(mainPath, key);
    if (QFileInfo(inFramework).isDir()) return inFramework;
    return std::nullopt;
}

platform::Image bundleKey(const QString &key, const QString &imageName, const QString &type) {
    const std::optional<QString> bundle = getCurrentBundleWithKey(key);
    if (!bundle) return {};
    for (const QString &suffix : {QStringLiteral("@3x"), QStringLiteral("@2x"), QString()}) {
        const QString path = QStringLiteral("%1/%2%3.%4").arg(*bundle, imageName, suffix, type);
        if (QFileInfo::exists(path)) return platform::Image::fromFile(path);
    }
    return {};
}
