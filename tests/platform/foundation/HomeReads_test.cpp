// Files the app reads by name in its home are read through the home's held folder, only as plain files
// and within a bound: a link at the name (to a file of the person's), a pipe (which would hold the reader
// until someone wrote to it) or a file past the bound gives nothing of what stands there, and what stands
// there is looked at, never read through.
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/SecureStore.h"

#include "support/BytesRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>

using namespace platform;

namespace {

// What a reader may read while it looks at what stands at a name: far less than the 64 MB file planted.
constexpr qint64 kLookedAt = 64 << 10;

// The secure store names its files by a digest: the one a first write made.
QString secureItemPath() {
    const QDir folder(SecureStore::folder(SecureStore::Scope::App));
    const QStringList before = folder.entryList(QDir::Files);
    SecureStore::write(SecureStore::Scope::App, QStringLiteral("home.reads"), QStringLiteral("a"), "first");
    for (const QString &name : folder.entryList(QDir::Files))
        if (!before.contains(name)) return folder.filePath(name);
    return {};
}

TEST(HomeReads, WhatStandsAtTheNameIsReadOnlyAsAPlainFileWithinItsBound) {
    const QString archive = AppHome::documents() + QStringLiteral("/home-reads-archive");
    const struct {
        const char *name;
        QString path;
        QByteArray planted;  // what the reader would give if it read what stands there
        std::function<QByteArray()> read;
    } readers[] = {
        {"a secure item", secureItemPath(), "the person's secret",
         [] {
             return SecureStore::read(SecureStore::Scope::App, QStringLiteral("home.reads"),
                                      QStringLiteral("a"))
                 .bytes;
         }},
        {"a keyed archive", archive, R"({"k":"planted"})",
         [&] {
             const auto read = KeyedArchive::unarchiveDictionary(archive);
             return read ? QJsonDocument(*read).toJson(QJsonDocument::Compact) : QByteArray();
         }},
        {"the vendor identifier", AppHome::library() + QStringLiteral("/vendor-identifier"),
         "11111111-2222-3333-4444-555555555555",
         [] { return DeviceInfo::vendorIdentifier().value_or(QString()).toLatin1(); }},
    };
    // Beside the home: the person's own file.
    QTemporaryDir outsideFolder(QFileInfo(AppHome::root()).path() + QStringLiteral("/outside-XXXXXX"));
    const QString outside = outsideFolder.filePath(QStringLiteral("profile"));
    const struct {
        const char *name;
        std::function<bool(const QString &at, const QByteArray &planted)> plant;
    } planted[] = {
        {"a link to a file of the person's",
         [&](const QString &at, const QByteArray &text) {
             QFile own(outside);
             return own.open(QIODevice::WriteOnly | QIODevice::Truncate) && own.write(text) == text.size() &&
                    QFile::link(outside, at);
         }},
        {"a file past the bound",
         [](const QString &at, const QByteArray &text) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
                    file.resize(64 << 20);
         }},
        {"a pipe", [](const QString &at,
                      const QByteArray &) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
    };
    for (const auto &reader : readers) {
        for (const auto &plant : planted) {
            SCOPED_TRACE(std::string(reader.name) + ", " + plant.name);
            ASSERT_FALSE(reader.path.isEmpty());
            QFile::remove(reader.path);
            ASSERT_TRUE(plant.plant(reader.path, reader.planted));
            const orvotest::BytesRead bytes;
            const QByteArray read = reader.read();
            EXPECT_FALSE(read.startsWith(reader.planted)) << read.left(64).toStdString();
            EXPECT_LT(bytes.count(), kLookedAt);
        }
        QFile::remove(reader.path);
    }
    SecureStore::remove(SecureStore::Scope::App, QStringLiteral("home.reads"), QStringLiteral("a"));
}

}  // namespace
