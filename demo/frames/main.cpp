// Writes the pictures the demo's stand-in camera shows (ORVO_CAMERA_FRAMES): one 640 x 480 picture
// per code, the QR code with its text printed under it, so a tester sees what is being scanned.
//   orvo-demo-frames <out folder> <codes file> [more codes...]
#include "platform/scan/QrCode.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

QImage picture(const QString &text) {
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (modules.isNull()) return {};
    const int perModule = std::max(2, 320 / modules.width());
    const QImage code =
        modules.scaled(modules.size() * perModule, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The middle of the picture is what the scanner's frame covers.
    painter.drawImage(QPoint((640 - code.width()) / 2, (440 - code.height()) / 2), code);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(0, 440, 640, 36), Qt::AlignCenter, text);
    return image;
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: orvo-demo-frames <out folder> <codes file> [more codes...]\n");
        return 2;
    }
    QStringList codes;
    QFile list(arguments.at(2));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read the codes file\n");
        return 1;
    }
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) codes.append(line);
    }
    codes += arguments.mid(3);

    QDir out(arguments.at(1));
    out.mkpath(QStringLiteral("."));
    for (const QString &old : out.entryList({QStringLiteral("*.png")}, QDir::Files)) out.remove(old);
    // Numbered names: a code never becomes part of a path.
    for (int i = 0; i < codes.size(); ++i) {
        const QImage image = picture(codes.at(i));
        if (image.isNull() ||
            !image.save(out.filePath(QStringLiteral("%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))))) {
            std::fprintf(stderr, "cannot make the picture of code %d\n", i + 1);
            return 1;
        }
    }
    return 0;
}
