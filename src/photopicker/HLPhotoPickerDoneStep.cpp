#include "photopicker/HLPhotoPickerDoneStep.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/ExportSession.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/ImageEncoder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/HLFileManagerHelper.h"
#include "uikit/HLImageHelper.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using platform::media::ExportSession;
using platform::media::ImageDecoder;
using platform::media::ImageEncoder;

const QString HLPhotoPickerDoneStep::kProcessingText = QStringLiteral("正在处理...");

namespace {

// Below this the size-derived limit comes out as 0 KB, which gives the compression nothing to aim at.
constexpr qint64 kSmallestLimitedPicture = 2048;

QString hashName(qsizetype index, const QString &kind) {
    return HLPhotoPickerHelper::createHashName(QStringLiteral("%1.%2").arg(index).arg(kind));
}

// The copies made smaller come out within 150 KB, well under a megapixel for a photo: a picture is decoded
// for them no larger than this box where its format decodes smaller (a JPEG by eighths), so a phone's
// largest photos cost a fraction of their whole decode, and one too large to decode whole is still sent.
const QSize kCopyBox{2048, 2048};

// The size a picture is decoded at for its smaller copies: within the box, never above its own.
QSize copyFill(const QByteArray &data) {
    const QSize seen = ImageDecoder::pixelSize(data);
    return seen.isEmpty() ? seen : seen.scaled(seen.boundedTo(kCopyBox), Qt::KeepAspectRatio);
}

QByteArray smallCopy(const platform::Image &image) {
    return HLImageHelper::hl_compressImage(image.uprightBitmap(), 150);
}

// The full copy when original size was not chosen: JPEG within a limit that follows the bytes' length.
QByteArray compressedCopy(const QByteArray &data, const platform::Image &image) {
    if (data.size() < kSmallestLimitedPicture) return ImageEncoder::jpeg(image, 0.82);
    const int limit =
        data.size() > HLPhotoPickerDoneStep::kSmallCopyThreshold ? 150 : int(data.size() / 1024 * 0.8);
    return HLImageHelper::hl_compressImage(image.uprightBitmap(), limit);
}

// A picture's copies to write: the full one (empty when there is none) and a small one when it is large.
struct Copies {
    QByteArray full;
    QByteArray small;
};

// Decodes only what the copies need. At original size the bytes go back as they are, so a picture the
// decoder cannot read still goes back, without a small copy; a HEIC picture goes out as JPEG, made of the
// whole picture, and fails without it. Made smaller, a picture that does not decode fails.
Copies copiesOf(const QByteArray &data, bool isOriginal) {
    const bool large = data.size() > HLPhotoPickerDoneStep::kSmallCopyThreshold;
    if (isOriginal && HLPhotoPickerHelper::contentTypeForImageData(data) == QStringLiteral("HEIC")) {
        const platform::Image whole = ImageDecoder::decode(data);
        if (whole.isNull()) return {};
        return {ImageEncoder::jpeg(whole, 0.83), large ? smallCopy(whole) : QByteArray()};
    }
    if (isOriginal && !large) return {data, {}};
    const platform::Image image = ImageDecoder::decode(data, copyFill(data));
    if (isOriginal) return {data, image.isNull() ? QByteArray() : smallCopy(image)};
    if (image.isNull()) return {};
    // Past the threshold both are the same picture within the same 150 KB: made once.
    const QByteArray full = compressedCopy(data, image);
    return {full, large ? full : QByteArray()};
}

}  // namespace

HLPhotoPickerDoneStep::HLPhotoPickerDoneStep(std::shared_ptr<HLPhotoPickerManager> manager, Picker picker,
                                             Finished finished)
    : QObject(picker.screen),
      manager_(std::move(manager)),
      picker_(std::move(picker)),
      finished_(std::move(finished)) {}

void HLPhotoPickerDoneStep::run(std::shared_ptr<HLPhotoPickerManager> manager, const Picker &picker) {
    if (!picker.screen) return;
    auto *step = new HLPhotoPickerDoneStep(std::move(manager), picker);
    if (step->manager_->configuration()->isSendWithoutOperation)
        step->sendWithoutOperation();
    else
        step->start();
}

void HLPhotoPickerDoneStep::runForPreviewer(std::shared_ptr<HLPhotoPickerManager> manager,
                                            platform::ViewController *previewer, Finished finished) {
    if (!previewer) return;
    // A block that does nothing still marks the previewer's own way of ending.
    if (!finished) finished = [](const QList<HLPhotoItemPtr> &) {};
    (new HLPhotoPickerDoneStep(std::move(manager), {previewer, true, {}}, std::move(finished)))->start();
}

HLPhotoPickerPicListVCDelegate *HLPhotoPickerDoneStep::delegate() const {
    return picker_.delegate.get();
}

void HLPhotoPickerDoneStep::start() {
    hl_showActivityMessage(platform::Window::keyWindow(), kProcessingText);
    // Each item has its place by its number, whenever its writing ends: the caller gets them in the
    // order the person chose them.
    written_ = QList<HLPhotoItemPtr>(manager_->selectedList.size());
    for (qsizetype i = 0; i < manager_->selectedList.size(); ++i) {
        const HLPhotoItemPtr item = manager_->selectedList.at(i);
        group_.enter();
        if (!item->filepath.isEmpty()) {
            done(item, i);
        } else if (item->type == HLPhotoItem::Video) {
            exportVideo(item, i);
        } else {
            writePicture(item, i);
        }
    }
    group_.notify(this, [this] { finish(); });
}

void HLPhotoPickerDoneStep::writePicture(const HLPhotoItemPtr &item, qsizetype index) {
    HLPhotoPickerHelper::getImageDataWithModel(
        item, {}, {},
        platform::guard(this,
                        [this, index](const HLPhotoItemPtr &item, const QByteArray &data, int) {
                            // Decoded and encoded on a pool thread: a large picture would hold the screen.
                            auto write = platform::guard(this, [this, item, index](const Copies &copies) {
                                writeCopies(item, index, copies.full, copies.small);
                            });
                            platform::dispatch::global([data, original = manager_->isOriginal,
                                                        write = std::move(write)] {
                                platform::dispatch::mainQueue(
                                    [write, copies = copiesOf(data, original)]() mutable { write(copies); });
                            });
                        }),
        platform::guard(this,
                        [this](const HLPhotoItemPtr &, const HLPhotoPickerHelper::Info &) { failOne(); }));
}

void HLPhotoPickerDoneStep::writeCopies(const HLPhotoItemPtr &item, qsizetype index, const QByteArray &full,
                                        const QByteArray &small) {
    if (full.isEmpty()) return failOne();
    const QString name = hashName(index, HLPhotoPickerHelper::contentTypeForImageData(full));
    const QString path = HLPhotoPickerHelper::saveImageData(full, name);
    // A picture whose file was not written is a failed item, not a result.
    if (path.isEmpty()) return failOne();
    if (!small.isEmpty()) HLPhotoPickerHelper::saveSmallImageData(small, name);
    item->filename = name;
    item->filesize = full.size();
    item->filepath = path;
    done(item, index);
}

void HLPhotoPickerDoneStep::exportVideo(const HLPhotoItemPtr &item, qsizetype index) {
    HLPhotoPickerHelper::getExportSessionWithPHAsset(
        item->asset, platform::photos::VideoDeliveryMode::Automatic, ExportSession::kPreset960x540, {}, {},
        platform::guard(this,
                        [this, item, index](const std::shared_ptr<ExportSession> &session,
                                            const HLPhotoPickerHelper::Info &) {
                            const QString name =
                                HLPhotoPickerHelper::createHashName(QStringLiteral("video_%1").arg(index)) +
                                QStringLiteral(".mp4");
                            const QString folder = HLFileManagerHelper::videoDirectoryPathOfCurrentUser();
                            QDir().mkpath(folder);
                            const QString path = QDir(folder).filePath(name);
                            QFile::remove(path);
                            session->setOutputPath(path);
                            session->setOutputFileType(ExportSession::kFileTypeMPEG4);
                            session->setShouldOptimizeForNetworkUse(true);
                            session->exportAsynchronously(
                                platform::guard(this, [this, item, index, session, name, path] {
                                    // Only a finished file is named in the item.
                                    if (session->status() != ExportSession::Status::Completed)
                                        return failOne();
                                    item->filepath = path;
                                    item->filename = name;
                                    item->filesize = QFileInfo(path).size();
                                    done(item, index);
                                }));
                        }),
        platform::guard(this, [this](const HLPhotoPickerHelper::Info &) { failOne(); }));
}

void HLPhotoPickerDoneStep::done(const HLPhotoItemPtr &item, qsizetype index) {
    written_[index] = item;
    group_.leave();
}

void HLPhotoPickerDoneStep::failOne() {
    ++failed_;
    group_.leave();
}

void HLPhotoPickerDoneStep::finish() {
    platform::View *window = platform::Window::keyWindow();
    hl_hideHUD(window);
    if (failed_ > 0) hl_showError(window, QString::asprintf("有%zd项处理失败", size_t(failed_)), 2.0);
    QList<HLPhotoItemPtr> result;
    for (const HLPhotoItemPtr &item : std::as_const(written_))
        if (item) result.append(item);
    if (finished_) {
        finished_(result);
    } else if (HLPhotoPickerPicListVCDelegate *caller = delegate();
               caller && caller->implements(HLPhotoPickerPicListVCDelegate::FinishSelectPhotos))
        caller->photoPickerFinishSelectPhotos(result);
    close();
}

void HLPhotoPickerDoneStep::sendWithoutOperation() {
    platform::View *window = platform::Window::keyWindow();
    hl_showActivityMessage(window, kProcessingText);
    QList<HLPhotoItemPtr> result;
    for (qsizetype i = 0; i < manager_->selectedList.size(); ++i) {
        const HLPhotoItemPtr item = manager_->selectedList.at(i);
        if (manager_->isOriginal) item->filesize = QFileInfo(item->asset.facts().filePath).size();
        const QByteArray png =
            ImageEncoder::png(item->thumbPhoto.isNull() ? item->previewPhoto : item->thumbPhoto);
        QString pngName;
        if (item->type == HLPhotoItem::Video) {
            item->filename = HLPhotoPickerHelper::createHashName(
                                 QStringLiteral("video_%1").arg(QRandomGenerator::global()->bounded(1000))) +
                             QStringLiteral(".mp4");
            pngName = item->filename;
            pngName.replace(QStringLiteral(".mp4"), QStringLiteral(".PNG"));
        } else {
            pngName = hashName(i, HLPhotoPickerHelper::contentTypeForImageData(png));
            item->filename = pngName;
        }
        if (!png.isEmpty()) HLPhotoPickerHelper::saveSmallImageData(png, pngName);
        result.append(item);
    }
    hl_hideHUD(window);
    if (HLPhotoPickerPicListVCDelegate *caller = delegate();
        caller && caller->implements(HLPhotoPickerPicListVCDelegate::FinishSelectPhotosWithoutOperation))
        caller->photoPickerFinishSelectPhotosWithoutOperation(result, manager_->isOriginal);
    close();
}

void HLPhotoPickerDoneStep::close() {
    platform::ViewController *screen = picker_.screen;
    platform::NavigationController *stack = screen ? screen->navigationController() : nullptr;
    if (picker_.isPush && stack) {
        // Back to the screen below the picker, found by identity: a previewer over the grid goes too.
        const QList<platform::ViewController *> screens = stack->viewControllers();
        const qsizetype at = screens.indexOf(screen);
        if (at > 0)
            stack->popToViewController(screens.at(at - 1), true);
        else
            stack->popViewController(true);
    } else if (screen) {
        screen->dismissViewController(true);
    }
    deleteLater();
}
