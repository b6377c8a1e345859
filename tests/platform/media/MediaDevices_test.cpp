#include "platform/media/MediaDevices.h"
#include "platform/media/SystemSound.h"
#include "platform/scan/LuminanceDecoder.h"
#include "platform/scan/QrCode.h"
#include "support/EventLoop.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::media::MediaDevices;

namespace {

bool isMapped(const QByteArray &library) {
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

// The tests hear sounds through a recorder, so here the devices' library plays a shipped sound itself, as
// SystemSound has it do: without an audio device nothing is heard and nothing fails.
TEST(MediaDevices, TheLibraryOpensWithItsFirstUseAndPlaysAShippedSound) {
    ASSERT_NE(platform::media::SystemSound::create(u"scannedCodeBeep"_s), 0u);  // ships the sounds
    QObject owner;
    platform::media::SoundEffect *beep =
        MediaDevices::shared().soundEffect(QUrl(u"qrc:/sounds/scannedCodeBeep.wav"_s), &owner);
    EXPECT_TRUE(isMapped("liborvo_devices.so"));
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->parent(), &owner);
    beep->play();
    beep->play();
    // The system's effect loads its sound on a thread of the multimedia library: the test ends once it has
    // (ready, or an error without an audio device), so that no load is still out when the binary exits.
    const QObject *effect = beep->findChild<QObject *>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(orvotest::waitUntil([effect] {
        const QByteArray status = effect->property("status").toByteArray();
        return status == "Ready" || status == "Error";
    }));
}

// The scanner's reader and the payment codes reach the barcode library through it.
TEST(MediaDevices, CodesWrittenReadBackThroughTheLibrary) {
    for (const QByteArray &text : {"10001"_ba, "welfare:20261214001"_ba, "哈洛欧沃"_ba}) {
        const QImage modules = platform::scan::qrCodeModules(text);
        ASSERT_FALSE(modules.isNull());
        const QImage picture = modules.scaled(modules.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_EQ(platform::scan::decodeFirstText(picture), QString::fromUtf8(text));
    }
    EXPECT_TRUE(isMapped("liborvo_devices.so"));
}
