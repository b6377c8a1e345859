#include "platform/net/ImageLoader.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/PoolWork.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/EndOfDecodes.h"
#include "platform/media/HeifDecoder.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/DiskCacheBound.h"
#include "platform/net/Session.h"
#include "platform/ui/ImageView.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <vector>

namespace platform::net {

namespace {

// Which load a view waits for: a later loadInto() for the same view outdates the earlier one.
constexpr char kTicketProperty[] = "platform.net.imageTicket";

// Memory cache budget, counted in KiB of decoded pixels.
constexpr int kMemoryBudget = 48 * 1024;
// Addresses whose picture the decoder refused, the latest kept.
constexpr int kMostRefusals = 1024;

}  // namespace

struct ImageLoader::Impl : std::enable_shared_from_this<ImageLoader::Impl> {
    Impl(const QString &folder, qint64 diskBytes, QThreadPool &diskPool)
        : folder(folder), bound(diskBytes, diskPool) {}
    ~Impl() { endDecodes(); }
    QString folder;
    DiskCacheBound bound;
    QCache<QString, QImage> memory{kMemoryBudget};
    // A picture the decoder refused is refused again: fetched again each time it is shown, it would cost
    // a download and a decode for nothing. Kept for the run, in memory only: the disk keeps pictures. One
    // the decoder failed on for its own sake is not: its next load may well decode it.
    QCache<QString, bool> refused{kMostRefusals};
    using Finish = std::function<void(const Image &, int errorCode)>;
    QHash<QString, std::vector<Finish>> waiting;
    // Completions of loadInto() by ticket, until their load ends or is cancelled.
    QHash<quint64, ViewCompletion> viewCompletions;
    quint64 lastTicket = 0;
    Session session;
    // The loader's own: its queue is dropped when the loader or the app ends, while decodes of the global
    // pool would all run first.
    QThreadPool decodes;

    QString folderPath() const {
        return folder.isEmpty() ? AppHome::caches() + QStringLiteral("/RemoteImages") : folder;
    }
    // The file name is a digest: the address never becomes a path.
    QString diskPath(const QString &address) const { return folderPath() + u'/' + md5Hex(address.toUtf8()); }

    std::optional<QImage> fromMemory(const QString &address) const {
        if (const QImage *image = memory.object(address)) return *image;
        return std::nullopt;
    }

    // How a decode ended: the picture, or null, and then whether it failed for the decoder's sake.
    struct Decoded {
        QImage image;
        bool passingFailure = false;
    };
    // Decodes on a pool thread and hands the outcome to `then` on the main thread, while the loader lives:
    // a picture slow to decode never holds the screen. Every picture here came from a server, the disk's too.
    void decodeThen(std::function<Image()> decode, std::function<void(Impl &, const Decoded &)> then) {
        PoolTask::start(decodes,
                        [weak = weak_from_this(), decode = std::move(decode), then = std::move(then)] {
                            const Decoded decoded = [&] {
                                const media::HeifDecoder::ServerPictures fromServer;
                                const media::HeifDecoder::PassingFailures passing;
                                const QImage image = decode().bitmap();
                                return Decoded{image, image.isNull() && passing.met()};
                            }();
                            dispatch::mainQueue([weak, then, decoded] {
                                if (const std::shared_ptr<Impl> impl = weak.lock()) then(*impl, decoded);
                            });
                        });
    }
    // Nothing queued starts; the decodes running end first, as they read what the app's statics hold.
    void endDecodes() {
        decodes.clear();
        decodes.waitForDone();
    }

    void store(const QString &address, const QImage &image, const QByteArray &bytes) {
        memory.insert(address, new QImage(image), Image::cacheKilobytes(image));
        const QString path = diskPath(address);
        if (replaceFile(path, bytes)) bound.stored(path, bytes.size());
    }

    void finish(const QString &address, const Image &image, int errorCode) {
        const std::vector<Finish> completions = waiting.take(address);
        for (const Finish &completion : completions)
            if (completion) completion(image, errorCode);
    }

    void load(const QString &address, Finish completion, Progress progress = {});
    void fetch(const QString &address, Progress progress);
};

ImageLoader &ImageLoader::shared() {
    static ImageLoader instance;
    // Ended with the app, before any static a decode reads is destroyed; the decodes running end at once.
    [[maybe_unused]] static const bool endsWithTheApp = (qAddPostRoutine([] {
                                                             media::endAllDecodes();
                                                             instance.d->endDecodes();
                                                         }),
                                                         true);
    return instance;
}

ImageLoader::ImageLoader(const QString &diskFolder, qint64 diskBytes, QThreadPool *diskPool)
    : d(std::make_shared<Impl>(diskFolder, diskBytes, diskPool ? *diskPool : DiskCacheBound::ownPool())) {}

ImageLoader::~ImageLoader() = default;

bool ImageLoader::isLoadableAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

void ImageLoader::load(const QString &address, Completion completion, Progress progress) {
    d->load(
        address,
        [completion = std::move(completion)](const Image &image, int) {
            if (completion) completion(image);
        },
        std::move(progress));
}

void ImageLoader::Impl::load(const QString &address, Finish completion, Progress progress) {
    auto deliverLater = [completion](const Image &image, int errorCode) {
        dispatch::mainQueue([completion, image, errorCode] {
            if (completion) completion(image, errorCode);
        });
    };
    if (!isLoadableAddress(address)) {
        deliverLater(Image(), kUnsupportedAddress);
        return;
    }
    if (const std::optional<QImage> image = fromMemory(address)) {
        deliverLater(Image(*image), kNoError);
        return;
    }
    if (refused.contains(address)) {
        deliverLater(Image(), kNotAPicture);
        return;
    }
    auto found = waiting.find(address);
    if (found != waiting.end()) {
        found->push_back(std::move(completion));
        return;
    }
    waiting[address].push_back(std::move(completion));
    const QString path = diskPath(address);
    if (!QFileInfo::exists(path)) {
        fetch(address, std::move(progress));
        return;
    }
    // Through the home's held folder, as a plain file within the decoder's bound.
    const auto decodeStored = [path] {
        return media::ImageDecoder::decode(
            readFile(path, media::ImageDecoder::kMaxFileBytes).read().value_or(QByteArray()));
    };
    decodeThen(
        decodeStored, [address, path, progress = std::move(progress)](Impl &impl, const Decoded &decoded) {
            // The stored copy decoded before: the next load decodes it again.
            if (decoded.passingFailure) {
                impl.finish(address, Image(), kNotAPicture);
                return;
            }
            if (decoded.image.isNull()) {
                if (QFile::remove(path)) impl.bound.removed(path);
                impl.fetch(address, progress);
                return;
            }
            impl.memory.insert(address, new QImage(decoded.image), Image::cacheKilobytes(decoded.image));
            impl.finish(address, Image(decoded.image), kNoError);
        });
}

void ImageLoader::Impl::fetch(const QString &address, Progress progress) {
    Request request;
    request.method = Request::Method::Get;
    request.url = QUrl(address, QUrl::StrictMode);
    request.downloadProgress = std::move(progress);
    std::weak_ptr<Impl> weak = shared_from_this();
    session.start(
        std::move(request),
        [weak, address](const QByteArray &bytes) {
            const std::shared_ptr<Impl> impl = weak.lock();
            if (!impl) return;
            // Only a picture that decoded is kept, in memory and on disk.
            impl->decodeThen([bytes] { return media::ImageDecoder::decode(bytes); },
                             [address, bytes](Impl &impl, const Decoded &decoded) {
                                 const QImage &image = decoded.image;
                                 if (!image.isNull())
                                     impl.store(address, image, bytes);
                                 else if (!decoded.passingFailure)
                                     impl.refused.insert(address, new bool(true));
                                 impl.finish(address, image.isNull() ? Image() : Image(image),
                                             image.isNull() ? kNotAPicture : kNoError);
                             });
        },
        [weak, address](const Error &) {
            if (const std::shared_ptr<Impl> impl = weak.lock())
                impl->finish(address, Image(), kTransportFailure);
        });
}

void ImageLoader::loadInto(ImageView *view, const QString &address, Completion completion) {
    const quint64 ticket = ++d->lastTicket;
    view->setProperty(kTicketProperty, ticket);
    if (const std::optional<QImage> image =
            isLoadableAddress(address) ? d->fromMemory(address) : std::nullopt) {
        view->setImage(Image(*image));
    } else {
        view->setImage(Image());
    }
    QPointer<ImageView> target(view);
    load(address, [target, ticket, completion = std::move(completion)](const Image &image) {
        if (!target || target->property(kTicketProperty).toULongLong() != ticket) return;
        if (!image.isNull()) target->setImage(image);
        if (completion) completion(image);
    });
}

void ImageLoader::loadInto(ImageView *view, const QString &address, const Image &placeholder,
                           ViewCompletion completion, Progress progress) {
    const quint64 previous = view->property(kTicketProperty).toULongLong();
    d->viewCompletions.remove(previous);
    const quint64 ticket = ++d->lastTicket;
    view->setProperty(kTicketProperty, ticket);
    const std::optional<QImage> cached = isLoadableAddress(address) ? d->fromMemory(address) : std::nullopt;
    view->setImage(cached ? Image(*cached) : placeholder);
    d->viewCompletions.insert(ticket, std::move(completion));
    QPointer<ImageView> target(view);
    std::weak_ptr<Impl> weak = d;
    d->load(
        address,
        [weak, target, ticket](const Image &image, int errorCode) {
            const std::shared_ptr<Impl> impl = weak.lock();
            if (!impl || !impl->viewCompletions.contains(ticket)) return;
            const ViewCompletion done = impl->viewCompletions.take(ticket);
            if (!target || target->property(kTicketProperty).toULongLong() != ticket) return;
            if (!image.isNull()) target->setImage(image);
            if (done) done(image, errorCode);
        },
        std::move(progress));
}

void ImageLoader::cancelLoad(ImageView *view) {
    const quint64 ticket = view->property(kTicketProperty).toULongLong();
    view->setProperty(kTicketProperty, ++d->lastTicket);
    const ViewCompletion done = d->viewCompletions.take(ticket);
    if (done) done(Image(), kCancelled);
}

bool ImageLoader::isInMemory(const QString &address) const {
    return d->memory.contains(address);
}

void ImageLoader::clearMemory() {
    d->memory.clear();
}

QString ImageLoader::diskFolder() const {
    return d->folderPath();
}

}  // namespace platform::net
