// Writes the pictures the demo's stand-in camera shows (ORVO_CAMERA_FRAMES): one portrait
// picture per code, the QR code with its text printed under it, so a tester sees what is being scanned.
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

// A portrait camera frame at two pixels a point of the phone's 375 x 812 point screen, with the code
// where the scanner's frame lies (its middle 20 points above the screen's) and small enough for it.
constexpr QSize kFrame(750, 1624);
constexpr QPoint kCodeCentre(375, 772);
constexpr int kCodeSide = 260;

QImage picture(const QString &text) {
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (modules.isNull()) return {};
    const int perModule = std::max(2, kCodeSide / modules.width());
    const QImage code =
        modules.scaled(modules.size() * perModule, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage image(kFrame, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(kCodeCentre - QPoint(code.width() / 2, code.height() / 2), code);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(0, kCodeCentre.y() + 220, kFrame.width(), 48), Qt::AlignCenter, text);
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
