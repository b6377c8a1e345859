/*
 * Tests a code reader that takes camera-like frames from a frame source, decodes them off the main
 * thread, and hands each text it reads to a result handler on the main thread, but only for codes
 * inside a rectangle of interest. The fixture builds a window with a preview the size of the
 * window. Its reader has an ImageFileFrameSource with no files, so frames come only from feed. The
 * interest rectangle comes from the scan overlay's decoding rectangle. Fed frames are twice the
 * preview's size, and interestInFrame maps the interest rectangle into their pixels so codeFrame
 * can draw a code inside or outside it. Other cases cover stop and restart, deletion, one-shot
 * mode, pixel formats, picture files and factories.
 */
#include "support/ClockFixture.h"
#include "support/CodeFrames.h"
#include "support/EventLoop.h"
#include "support/FakeCodeReaderFactory.h"
#include "support/ScopedEnvironment.h"
#include "support/UIDriver.h"

#include "platform/foundation/Scheduler.h"
#include "platform/scan/FrameCodeReader.h"
#include "platform/scan/ImageFileFrameSource.h"
#include "platform/scan/PreviewLayer.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QTemporaryDir>
#include <memory>

using orvotest::codeFrame;
using orvotest::waitUntil;
using platform::scan::CodeReader;
using platform::scan::FrameCodeReader;
using platform::scan::ImageFileFrameSource;

namespace {

// A phone-sized window with a full-screen preview and a reader over fed frames (no files), reading
// inside the scanner's frame; every text and the thread it came on are kept.
class ReaderFixture : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        preview = new platform::View(window->bounds(), window.get());
        // The reader's parent is the preview, whose parent is the window, so resetting the window
        // in TearDown also destroys the reader.
        reader = new FrameCodeReader(preview, std::make_unique<ImageFileFrameSource>(QStringList()), preview);
        style.centerUpOffset = 20;
        style.sideInset = 50;
        style.widthToHeightRatio = 5.0 / 3;
        // These are the same style values the phone scan-frame test uses; decodingRect gives the
        // rectangle in preview points.
        reader->setRectOfInterest(platform::scan::ScanOverlayView::decodingRect(preview->bounds(), style));
        reader->setResultHandler([this](const QString &text) {
            texts.append(text);
            // The flag starts true and can only become false, so a single handler call off the
            // main thread fails the check.
            onMainThread = onMainThread && platform::dispatch::isMainThread();
        });
    }
    void TearDown() override {
        // The window and everything parented to it go before the base fixture tears down.
        window.reset();
        ClockFixture::TearDown();
    }

    // Frames are twice the preview in each dimension; for example, a 100x200 point preview gives
    // 200x400 pixel frames.
    QSize frameSize() const { return (preview->bounds().size() * 2).toSize(); }
    QRect interestInFrame() const { return reader->decodingRectInFrame(frameSize()); }
    void feed(const QImage &frame) { reader->frameSource()->feed(frame); }
    // decodedFrames counts finished decodes whether or not a text was found, so a frame with no
    // readable code still moves the count on.
    bool waitForDecodes(int count) {
        return waitUntil([&] { return reader->decodedFrames() >= count; });
    }

    std::unique_ptr<platform::Window> window;
    platform::View *preview = nullptr;
    FrameCodeReader *reader = nullptr;
    platform::scan::ScanOverlayStyle style;
    QStringList texts;
    bool onMainThread = true;
    orvotest::UIDriver ui;
};

TEST_F(ReaderFixture, CodesOfAsciiChineseAndAnAddressAreReadOnTheMainThread) {
    ui.setWindow(window.get());
    reader->start();
    const QStringList scanned = {QStringLiteral("SH20241012001"),
                                 QStringLiteral("门票：上海秋季家博会一二三"),
                                 QStringLiteral("https://127.0.0.1:8443/get_order/look_order?id=7&n=二")};
    // Each scan must succeed before the next one starts, and the texts must arrive in the same
    // order.
    for (const QString &text : scanned) ASSERT_TRUE(ui.scan(text)) << text.toStdString();
    EXPECT_EQ(texts, scanned);
    EXPECT_TRUE(onMainThread);
    // The person sees what the camera sees.
    auto *layer = preview->findChild<platform::scan::PreviewLayer *>();
    ASSERT_TRUE(layer);
    // The preview layer takes the frame's size, so what the person sees matches what is decoded.
    EXPECT_EQ(layer->frame().size(), frameSize());
}

TEST_F(ReaderFixture, ACodeOutsideTheScanFrameIsNotRead) {
    reader->start();
    const QRect interest = interestInFrame();
    // Below the frame, in the part of the picture the preview still shows.
    const QRect below(interest.left(), interest.bottom() + 40, interest.width(), interest.height());
    ASSERT_LT(below.bottom(), frameSize().height());
    const QImage outside = codeFrame(QStringLiteral("SH20241012002"), frameSize(), below);
    feed(outside);
    ASSERT_TRUE(waitForDecodes(1));
    EXPECT_TRUE(texts.isEmpty());

    // The same picture is read once the whole picture counts.
    reader->setRectOfInterest({});
    feed(outside);
    ASSERT_TRUE(waitForDecodes(2));
    EXPECT_EQ(texts, QStringList{QStringLiteral("SH20241012002")});
}

// The camera never waits for the reader: while a decode runs, only the latest frame waits for it.
TEST_F(ReaderFixture, WhileADecodeRunsOnlyTheLatestFrameWaits) {
    reader->start();
    QList<QImage> frames;
    for (const char *text : {"FIRST", "SECOND", "THIRD", "FOURTH"})
        frames.append(codeFrame(QString::fromLatin1(text), frameSize(), interestInFrame()));
    // The result of the first decode reaches the main thread only at a later turn of its loop.
    for (const QImage &frame : std::as_const(frames).first(3)) feed(frame);
    EXPECT_TRUE(reader->isDecoding());
    EXPECT_EQ(reader->droppedFrames(), 1);
    // Two decodes means the first frame and the waiting third one.
    ASSERT_TRUE(waitForDecodes(2));
    EXPECT_FALSE(reader->isDecoding());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("FIRST"), QStringLiteral("THIRD")}));

    feed(frames[3]);
    ASSERT_TRUE(waitForDecodes(3));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("FIRST"), QStringLiteral("THIRD"), QStringLiteral("FOURTH")}));
    // The count stays 1 because the fourth frame found the reader idle and did not replace a
    // waiting frame.
    EXPECT_EQ(reader->droppedFrames(), 1);
}

TEST_F(ReaderFixture, AStoppedReaderHandsOverNothingAndStartsAgain) {
    reader->start();
    EXPECT_EQ(CodeReader::inUse(), reader);
    feed(codeFrame(QStringLiteral("IN FLIGHT"), frameSize(), interestInFrame()));
    feed(codeFrame(QStringLiteral("WAITING"), frameSize(), interestInFrame()));
    // Stopping drops the waiting frame, but the decode already running still finishes and is
    // counted.
    reader->stop();
    EXPECT_EQ(CodeReader::inUse(), nullptr);
    EXPECT_EQ(reader->droppedFrames(), 1) << "the waiting frame goes with the stop";
    ASSERT_TRUE(waitForDecodes(1));
    feed(codeFrame(QStringLiteral("WHILE STOPPED"), frameSize(), interestInFrame()));
    // Lets any queued work run, so the checks see that a frame fed while stopped was neither
    // decoded nor handed over.
    ui.flush();
    EXPECT_EQ(reader->decodedFrames(), 1);
    EXPECT_TRUE(texts.isEmpty());

    reader->start();
    feed(codeFrame(QStringLiteral("AGAIN"), frameSize(), interestInFrame()));
    ASSERT_TRUE(waitForDecodes(2));
    EXPECT_EQ(texts, QStringList{QStringLiteral("AGAIN")});
}

// A frame seen before a stop is no read of the restarted camera, even when its decode ends after it.
TEST_F(ReaderFixture, AFrameSeenBeforeAStopIsNotHandedOverAfterTheRestart) {
    reader->start();
    feed(codeFrame(QStringLiteral("BEFORE STOP"), frameSize(), interestInFrame()));
    reader->stop();
    // The restart comes before the first frame's decode can report, so two decodes finish but only
    // the second one's text may arrive.
    reader->start();
    const QImage after = codeFrame(QStringLiteral("AFTER RESTART"), frameSize(), interestInFrame());
    feed(after);
    ASSERT_TRUE(waitForDecodes(2));
    EXPECT_EQ(texts, QStringList{QStringLiteral("AFTER RESTART")});
}

TEST_F(ReaderFixture, AReaderThatIsNotContinuousStopsAfterItsFirstText) {
    // Set before start; after the first text, the reader must stop itself.
    reader->setContinuous(false);
    reader->start();
    feed(codeFrame(QStringLiteral("ONLY"), frameSize(), interestInFrame()));
    ASSERT_TRUE(waitForDecodes(1));
    EXPECT_FALSE(reader->isRunning());
    feed(codeFrame(QStringLiteral("NEVER"), frameSize(), interestInFrame()));
    ui.flush();
    EXPECT_EQ(texts, QStringList{QStringLiteral("ONLY")});
}

TEST_F(ReaderFixture, AReaderReleasedDuringADecodeDeliversNothing) {
    reader->start();
    feed(codeFrame(QStringLiteral("LATE"), frameSize(), interestInFrame()));
    feed(codeFrame(QStringLiteral("WAITING"), frameSize(), interestInFrame()));
    // Deleted with one decode running and one frame waiting; the pointer is cleared so nothing
    // later uses the deleted reader.
    delete reader;
    reader = nullptr;
    ui.flush();
    EXPECT_TRUE(texts.isEmpty());
}

// Cameras hand frames of several pixel formats; the part in the scan frame is what is read, whatever
// the format (only a code beside the scan frame could be read from a wrong cut).
TEST(FrameCodeReaderCut, TheScanFramesPartIsReadInEveryFramesFormat) {
    const QSize size(640, 480);
    // The right half of the frame holds INSIDE at x 330-629. The painter then covers x 0-319 with
    // a frame showing BESIDE at x 10, and the interest rectangle is exactly the right half.
    QImage frame = codeFrame(QStringLiteral("INSIDE"), size, {330, 90, 300, 300});
    {
        QPainter painter(&frame);
        painter.drawImage(QPoint(0, 0), codeFrame(QStringLiteral("BESIDE"), size, {10, 90, 300, 300}),
                          QRect(0, 0, 320, 480));
    }
    FrameCodeReader reader(nullptr, std::make_unique<ImageFileFrameSource>(QStringList()));
    reader.setRectOfInterest(QRectF(320, 0, 320, 480));  // no preview: in frame pixels
    QStringList texts;
    reader.setResultHandler([&](const QString &text) { texts.append(text); });
    reader.start();
    const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_RGB32,
                                      QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                      QImage::Format_RGB16, QImage::Format_Indexed8, QImage::Format_Mono};
    for (const QImage::Format format : formats) {
        texts.clear();
        // Each format waits for a decode past the count taken before its own feed.
        const int decoded = reader.decodedFrames();
        reader.frameSource()->feed(frame.convertToFormat(format));
        ASSERT_TRUE(waitUntil([&] { return reader.decodedFrames() > decoded; })) << format;
        EXPECT_EQ(texts, QStringList{QStringLiteral("INSIDE")}) << format;
    }
}

TEST_F(ReaderFixture, TheStartedCallbackComesAfterStartAndTheTorchNeedsACamera) {
    int started = 0;
    reader->setStartedHandler([&] { ++started; });
    reader->start();
    // The started handler is not called inside start; it comes later from the event loop.
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(waitUntil([&] { return started == 1; }));
    // Picture files have no torch: toggling changes nothing.
    reader->toggleTorch();
    EXPECT_FALSE(reader->isTorchOn());
}

TEST_F(ReaderFixture, PictureFilesOfTheSettingTakeTheCamerasPlace) {
    QTemporaryDir folder;
    codeFrame(QStringLiteral("SH20241012001"), {640, 480}, {120, 40, 400, 400})
        .save(folder.filePath("1.png"));
    codeFrame(QStringLiteral("SH20241012003"), {640, 480}, {120, 40, 400, 400})
        .save(folder.filePath("2.png"));
    const orvotest::ScopedEnvironment frames("ORVO_CAMERA_FRAMES", folder.path().toUtf8());
    auto *fromFiles = CodeReader::make(nullptr, window.get());
    // With the setting pointing at a folder, make gives a file-backed FrameCodeReader; the
    // static_cast below relies on this check.
    ASSERT_TRUE(qobject_cast<FrameCodeReader *>(fromFiles));
    QStringList read;
    fromFiles->setResultHandler([&](const QString &text) { read.append(text); });
    fromFiles->start();
    auto *files = static_cast<FrameCodeReader *>(fromFiles);

    // Each picture stays a while, then the next one comes.
    int ticks = 0;
    // Each tick moves the clock on one frame interval and waits for the decode. The bound of twice
    // kFramesPerPicture ends the loop if the second code never comes.
    while (!read.contains(QStringLiteral("SH20241012003")) &&
           ticks < 2 * ImageFileFrameSource::kFramesPerPicture) {
        clock.advance(ImageFileFrameSource::kFrameInterval);
        ++ticks;
        ASSERT_TRUE(waitUntil([&] { return !files->isDecoding(); }));
    }
    EXPECT_EQ(read.first(), QStringLiteral("SH20241012001"));
    EXPECT_EQ(read.last(), QStringLiteral("SH20241012003"));
    // The second text arrives on tick kFramesPerPicture + 1, the tick after the first picture's
    // kFramesPerPicture ticks.
    EXPECT_EQ(ticks, ImageFileFrameSource::kFramesPerPicture + 1);
}

}  // namespace

namespace {

TEST_F(ReaderFixture, AScreensReaderOverTheFrameSettingReadsWhatUIDriverScans) {
    // With the setting present but empty, make with the preview gives a reader that ui.scan can
    // drive.
    const orvotest::ScopedEnvironment frames("ORVO_CAMERA_FRAMES", "");
    ui.setWindow(window.get());
    CodeReader *made = CodeReader::make(preview, preview);
    made->setRectOfInterest(platform::scan::ScanOverlayView::decodingRect(preview->bounds(), style));
    QStringList read;
    made->setResultHandler([&](const QString &text) { read.append(text); });
    made->start();
    EXPECT_EQ(CodeReader::inUse(), made);
    ASSERT_TRUE(ui.scan(QStringLiteral("HTTPS://X")));
    EXPECT_EQ(read, QStringList{QStringLiteral("HTTPS://X")});
}

TEST(CodeReaderFactory, AnInstalledFactoryMakesTheReadersUntilItGoes) {
    QObject owner;
    {
        // While the fake factory lives, make returns its readers instead of building a
        // FrameCodeReader.
        orvotest::FakeCodeReaderFactory fakes;
        CodeReader *reader = CodeReader::make(nullptr, &owner);
        ASSERT_EQ(reader, fakes.last());
        QStringList read;
        reader->setResultHandler([&](const QString &text) { read.append(text); });
        // Delivered before start, so the handler must not record it; only the text after start
        // counts.
        fakes.last()->deliver(QStringLiteral("BEFORE START"));
        reader->start();
        fakes.last()->deliver(QStringLiteral("SH20241012001"));
        EXPECT_EQ(read, QStringList{QStringLiteral("SH20241012001")});
    }
    // Once the factory is gone, make gives a FrameCodeReader again.
    EXPECT_TRUE(qobject_cast<FrameCodeReader *>(CodeReader::make(nullptr, &owner)));
}

}  // namespace
