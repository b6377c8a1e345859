/*
 * Tests how SystemSound turns shipped sound names into ids and back, and how nested SoundRecorder
 * objects catch plays: the most recently made recorder takes each play, and once it is destroyed
 * the one made before it takes them again.
 */
#include "platform/media/SystemSound.h"
#include "platform/media/SoundRecorder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::media::SoundRecorder;
using platform::media::SystemSound;

TEST(SystemSound, ShippedSoundsGetIdsUnknownNamesNone) {
    const auto beep = SystemSound::create(u"scannedCodeBeep"_s);
    const auto mismatch = SystemSound::create(u"scannedCodeMismatch"_s);
    EXPECT_NE(beep, 0u);
    EXPECT_NE(mismatch, 0u);
    EXPECT_NE(beep, mismatch);
    EXPECT_NE(SystemSound::create(u"scannedCodeBeep"_s), beep) << "each call makes a new id";
    EXPECT_EQ(SystemSound::nameOf(mismatch), u"scannedCodeMismatch"_s);
    // The empty name, an unknown name and names that climb out of or start above the sounds folder
    // all get id 0, which nameOf maps back to an empty string.
    for (const QString &name :
         {u""_s, u"missing"_s, u"../sounds/scannedCodeBeep"_s, u"/sounds/scannedCodeBeep"_s})
        EXPECT_EQ(SystemSound::create(name), 0u) << name.toStdString();
    EXPECT_EQ(SystemSound::nameOf(0), QString());
}

TEST(SystemSound, TheLatestRecorderListensAndHandsBack) {
    const auto beep = SystemSound::create(u"scannedCodeBeep"_s);
    const auto mismatch = SystemSound::create(u"scannedCodeMismatch"_s);
    SoundRecorder outer;
    {
        SoundRecorder inner;
        SystemSound::play(beep);
        SystemSound::play(0);  // unknown: nothing
        EXPECT_EQ(inner.played(), QList<platform::media::SoundId>{beep});
    }
    SystemSound::play(mismatch);
    EXPECT_EQ(outer.playedNames(), QStringList{u"scannedCodeMismatch"_s});
}
