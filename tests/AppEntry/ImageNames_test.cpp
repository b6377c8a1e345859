// Every picture a screen asks for by name is among the compiled resources. The names are read from the
// sources: what is given to Image::named() directly, and every text with a picture's prefix, which also
// finds the names handed through models (a row's button pictures). A text completed at run time (a stem
// followed by "+") names no picture by itself and is left out.
#include "support/SourceTree.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

// The resource files of resources/, each registered here since the app links each only where it is used.
static const QStringList kResourceFiles = {u"account"_s, u"customers"_s,   u"gifts"_s,   u"home"_s,
                                           u"homeowners"_s, u"payment"_s, u"photopicker"_s,
                                           u"placeholder"_s, u"tickets"_s, u"uikit"_s,   u"visits"_s,
                                           u"web"_s,     u"welfare"_s,     u"widgets"_s};

static void loadEveryResourceFile() {
    Q_INIT_RESOURCE(account);
    Q_INIT_RESOURCE(customers);
    Q_INIT_RESOURCE(gifts);
    Q_INIT_RESOURCE(home);
    Q_INIT_RESOURCE(homeowners);
    Q_INIT_RESOURCE(payment);
    Q_INIT_RESOURCE(photopicker);
    Q_INIT_RESOURCE(placeholder);
    Q_INIT_RESOURCE(tickets);
    Q_INIT_RESOURCE(uikit);
    Q_INIT_RESOURCE(visits);
    Q_INIT_RESOURCE(web);
    Q_INIT_RESOURCE(welfare);
    Q_INIT_RESOURCE(widgets);
}

namespace {

// How every picture name of the app starts.
const QStringList kPicturePrefixes = {u"OV_"_s, u"OrVo_"_s, u"icon_"_s, u"vq_"_s, u"btn_"_s, u"Sanner_"_s};

struct AskedName {
    QString name;
    QString where;  // file:line
};

// The pictures in the compiled resources, by name (no scale suffix, no extension): those Image::named()
// finds under :/images and those of the kits' bundles.
QSet<QString> compiledPictures() {
    static const QRegularExpression suffix(u"(@[23]x)?\\.(png|svg)$"_s);
    QSet<QString> names;
    QDirIterator it(u":/"_s, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = QFileInfo(path).path();
        if (folder != u":/images"_s && !folder.endsWith(u".bundle"_s)) continue;
        if (!suffix.match(path).hasMatch()) continue;
        names.insert(QFileInfo(path).fileName().remove(suffix));
    }
    return names;
}

QList<AskedName> askedNames() {
    // A plain text that could be a name, and a "+" after it that makes it a stem.
    static const QRegularExpression literal(u"\"([A-Za-z][A-Za-z0-9_]*)\"(?:_s|\\))?\\s*(\\+)?"_s);
    static const QRegularExpression named(u"Image::named\\(\\s*(?:u|QStringLiteral\\()?\"([^\"]+)\""_s);
    QList<AskedName> asked;
    const QString root = orvotest::sourceTree() + u"/src"_s;
    QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString where = QDir(root).relativeFilePath(file.fileName()) + u':' + QString::number(i + 1);
            for (auto m = named.globalMatch(lines[i]); m.hasNext();)
                asked.append({m.next().captured(1), where});
            for (auto m = literal.globalMatch(lines[i]); m.hasNext();) {
                const auto match = m.next();
                const QString text = match.captured(1);
                const bool picture =
                    std::ranges::any_of(kPicturePrefixes, [&](const QString &p) { return text.startsWith(p); });
                if (picture && match.captured(2).isEmpty()) asked.append({text, where});
            }
        }
    }
    return asked;
}

TEST(ImageNames, EveryResourceFileIsLoadedHere) {
    QStringList files = QDir(orvotest::sourceTree() + u"/resources"_s).entryList({u"*.qrc"_s}, QDir::Files);
    for (QString &file : files) file.chop(4);
    EXPECT_EQ(files, kResourceFiles) << "a new resource file: add it to this test";
}

TEST(ImageNames, EveryPictureAScreenAsksForIsInTheResources) {
    loadEveryResourceFile();
    const QSet<QString> pictures = compiledPictures();
    ASSERT_GT(pictures.size(), 100) << "the resources were not read";
    const QList<AskedName> asked = askedNames();
    ASSERT_GT(asked.size(), 100) << "the sources were not read";
    for (const AskedName &a : asked)
        EXPECT_TRUE(pictures.contains(a.name)) << a.name.toStdString() << " asked for at " << a.where.toStdString();
}

}  // namespace
