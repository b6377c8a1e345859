/*
 * Checks that the QR encoder's module image decodes through ZXing back to exactly the UTF-8 text
 * given, and that there is no image when there is nothing to encode or too much.
 */
#include "platform/scan/QrCode.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace {

QString decoded(const QImage &modules) {
    // Scaled up so the reader sees modules of several pixels, as a camera would.
    const QImage image = modules.scaled(modules.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    // A failed read returns an empty string, so a failed decode shows up as a mismatch with the
    // expected text.
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

TEST(QrCode, TextsComeBackUnchanged) {
    for (const QString &text : {QStringLiteral("TK2026001"), QStringLiteral("门票号：一二三"),
                               QStringLiteral("https://orvo.example/p?a=1&b=二")}) {
        const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
        ASSERT_FALSE(modules.isNull()) << text.toStdString();
        EXPECT_EQ(modules.width(), modules.height());
        EXPECT_EQ(decoded(modules), text);
    }
}

TEST(QrCode, EmptyOrOversizedMessagesGiveNoImage) {
    EXPECT_TRUE(platform::scan::qrCodeModules({}).isNull());
    // 8000 bytes is more than the largest QR code can hold, so the encoder must give a null image
    // and no partial code.
    EXPECT_TRUE(platform::scan::qrCodeModules(QByteArray(8000, 'x')).isNull());
}

}  // namespace
