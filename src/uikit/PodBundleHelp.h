#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <optional>

// The kits' resource bundles: "<main>/<key>.bundle", else "<main>/Frameworks/<key>.framework/<key>.bundle".
// The main bundle is the application's compiled-in resources.
QString mainBundlePath();
std::optional<QString> getCurrentBundleWithKey(const QString &key);
std::optional<QString> getCurrentBundleWithKey(const QString &key, const QString &mainPath);

// A picture of a kit's bundle by name (with its "@2x"/"@3x" form when there is one); null when missing.
platform::Image bundleKey(const QString &key, const QString &imageName,
                          const QString &type = QStringLiteral("png"));
