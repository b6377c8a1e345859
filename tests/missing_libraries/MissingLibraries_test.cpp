// The program's own libraries (devices, codecs, web engine) missing or unreadable: each feature that needs
// one tells the person where it is asked for, the log says which library and why, and the app goes on. A
// binary of its own: a library opens once per process, so none of these may have opened before.
#include "photopicker/HLPhotoItem.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "photopicker/HLPhotoPickerDoneStep.h"
#include "platform/foundation/OwnLibrary.h"
#include "platform/media/ExportSession.h"
#include "platform/media/VideoAsset.h"
#include "platform/ui/AlertController.h"
#include "platform/web/WebView.h"
#include "support/AppFixture.h"
#include "support/ClipWriter.h"
#include "support/ConsoleLog.h"
#include "support/HeicWriter.h"
#include "support/ScriptedPhotoLibrary.h"
#include "tickets/HLBaseBarScanController.h"
#include "uikit/HLWebViewController.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "uikit/VQPlaceholderView.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The folder the libraries are looked for in: the devices' and the codecs' are not there, the web engine's
// is a file that is no library.
QString libraryFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        QFile bad(folder.filePath(u"liborvo_web.so"_s));
        return bad.open(QIODevice::WriteOnly) && bad.write(QByteArray(4096, 'x')) == 4096;
    }();
    EXPECT_TRUE(written);
    return folder.path();
}

class MissingLibraries : public orvotest::AppFixture {
protected:
    void SetUp() override {
        // Before anything asks for a library in this process.
        platform::setOwnLibraryFolder(libraryFolder());
        AppFixture::SetUp();
    }
    // The one line the library's first ask logged; empty when none did.
    static std::string failureLine(const std::string &log, const std::string &library) {
        const size_t at = log.find(library + " is not available");
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    }
    static int lineCount(const std::string &log, const std::string &text) {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }
};

// The camera is its library's: the scanner says the camera cannot be used, rather than sending the person to
// a setting that would not bring it back.
TEST_F(MissingLibraries, TheScannerSaysTheCameraCannotBeUsed) {
    const QByteArray frames = qgetenv("ORVO_CAMERA_FRAMES");
    qunsetenv("ORVO_CAMERA_FRAMES");  // the machine's own camera
    const orvotest::ConsoleLog log;
    show(new platform::ViewController);
    auto *scanner = new HLBaseBarScanController;
    navigation().pushViewController(scanner, false);
    settle(0.5);
    qputenv("ORVO_CAMERA_FRAMES", frames);

    auto *alert = qobject_cast<platform::AlertController *>(scanner->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), u"相机不可用"_s);
    const std::string line = failureLine(log.text(), "liborvo_devices.so");
    EXPECT_NE(line.find("No such file"), std::string::npos) << log.text();
    ui.tap(u"确定"_s);
    settle(0.5);
    EXPECT_EQ(scanner->presentedViewController(), nullptr);
    EXPECT_EQ(navigation().topViewController(), scanner);

    // A second scanner asks again: the same message, and no second line in the log.
    auto *second = new HLBaseBarScanController;
    qunsetenv("ORVO_CAMERA_FRAMES");
    navigation().pushViewController(second, false);
    settle(0.5);
    qputenv("ORVO_CAMERA_FRAMES", frames);
    alert = qobject_cast<platform::AlertController *>(second->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), u"相机不可用"_s);
    EXPECT_EQ(lineCount(log.text(), "liborvo_devices.so is not available"), 1);
}

// A HEIC picture and a movie chosen in the picker: both are counted among the items that failed.
TEST_F(MissingLibraries, PicturesAndMoviesTheCodecsReadAreCountedAsFailed) {
    QTemporaryDir media;
    orvotest::ClipWriter clip;
    ASSERT_TRUE(clip.write(media.filePath(u"clip.mp4"_s)));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray heic = orvotest::HeicWriter::encode(picture);
    if (heic.isEmpty())
        heic = QByteArray(
                   "\0\0\0\x18"
                   "ftypheic",
                   12) +
               QByteArray(500, 'h');

    orvotest::ScriptedPhotoLibrary library;
    const orvotest::ConsoleLog log;
    auto *root = show(new platform::ViewController);
    auto *picker = new platform::ViewController;
    navigation().pushViewController(picker, false);
    settle();
    auto manager = std::make_shared<HLPhotoPickerManager>();
    manager->setConfiguration(std::make_shared<HLPhotoPickerConfig>());
    manager->isOriginal = false;
    const std::pair<quint64, platform::photos::PhotoAsset> chosen[] = {
        {HLPhotoItem::Photo, orvotest::ScriptedPhotoLibrary::image(u"h"_s)},
        {HLPhotoItem::Video, orvotest::ScriptedPhotoLibrary::video(u"v"_s, 1)}};
    for (const auto &[type, asset] : chosen) {
        auto item = std::make_shared<HLPhotoItem>();
        item->type = type;
        item->asset = asset;
        manager->selectedList.append(item);
    }
    struct Caller : QObject, HLPhotoPickerPicListVCDelegate {
        int implementedMethods() const override { return FinishSelectPhotos; }
        void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) override {
            finished = true;
            handed = items;
        }
        bool finished = false;
        QList<HLPhotoItemPtr> handed;
    } caller;
    HLPhotoPickerDoneStep::run(manager, {picker, true, &caller});

    const auto requests = library.images.requests();
    ASSERT_EQ(requests.size(), 2);
    library.images.deliverData(requests[0].id, heic, 1);
    library.images.deliverExport(
        requests[1].id,
        std::make_shared<platform::media::ExportSession>(
            platform::media::VideoAsset::fromFile(media.filePath(u"clip.mp4"_s)), requests[1].presetName));
    ASSERT_TRUE(waitFor([&] { return caller.finished; }));
    settle();

    EXPECT_TRUE(caller.handed.isEmpty());
    EXPECT_EQ(ui.hudText(window.get()), u"有2项处理失败"_s);
    EXPECT_EQ(navigation().topViewController(), root);
    EXPECT_NE(failureLine(log.text(), "liborvo_media.so"), std::string()) << log.text();
}

// The web screen shows its failure picture; a tap on it tries again and fails again, quietly.
TEST_F(MissingLibraries, TheWebScreenShowsItsFailure) {
    const orvotest::ConsoleLog log;
    show(new platform::ViewController);
    auto *web = new HLWebViewController();
    web->setUrl(u"https://example.com/page.html"_s);
    navigation().pushViewController(web, false);
    settle(0.5);

    const auto overlay = [&]() -> VQPlaceholderView * {
        VQPlaceholderContainer *container = vq_placeholderContainer(web->view());
        return container ? qobject_cast<VQPlaceholderView *>(container->placeHolderView()) : nullptr;
    };
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->placeholderType(), VQPlaceholderView::kFailure);
    const std::string line = failureLine(log.text(), "liborvo_web.so");
    EXPECT_NE(line.find("invalid ELF header"), std::string::npos) << log.text();

    ui.tap(vq_placeholderContainer(web->view()));
    settle(0.5);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(navigation().topViewController(), web);
}

}  // namespace
