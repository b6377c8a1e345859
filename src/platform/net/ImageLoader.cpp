#include "platform/net/ImageLoader.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/Session.h"
#include "platform/ui/ImageView.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <optional>
#include <vector>

namespace platform::net {

namespace {

// Which load a view waits for: a later loadInto() for the same view outdates the earlier one.
constexpr char kTicketProperty[] = "platform.net.imageTicket";

// Memory cache budget, counted in KiB of decoded pixels.
constexpr int kMemoryBudget = 48 * 1024;

int costOf(const QImage &image) {
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

}  // namespace

struct ImageLoader::Impl {
    QString folder;
    QCache<QString, QImage> memory{kMemoryBudget};
    QHash<QString, std::vector<Completion>> waiting;
    quint64 lastTicket = 0;
    Session session;

    QString folderPath() const {
        return folder.isEmpty() ? AppHome::caches() + QStringLiteral("/RemoteImages") : folder;
    }
    // The file name is a digest: the address never becomes a path.
    QString diskPath(const QString &address) const { return folderPath() + u'/' + md5Hex(address.toUtf8()); }

    std::optional<QImage> fromMemory(const QString &address) const {
        if (const QImage *image = memory.object(address)) return *image;
        return std::nullopt;
    }

    std::optional<QImage> fromDisk(const QString &address) {
        QFile file(diskPath(address));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QImage image = QImage::fromData(file.readAll());
        file.close();
        if (image.isNull()) {
            file.remove();
            return std::nullopt;
        }
        memory.insert(address, new QImage(image), costOf(image));
        return image;
    }

    void store(const QString &address, const QImage &image, const QByteArray &bytes) {
        memory.insert(address, new QImage(image), costOf(image));
        if (!QDir().mkpath(folderPath())) return;
        QSaveFile file(diskPath(address));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
    }

    void finish(const QString &address, const Image &image) {
        const std::vector<Completion> completions = waiting.take(address);
        for (const Completion &completion : completions)
            if (completion) completion(image);
    }
};

ImageLoader &ImageLoader::shared() {
    static ImageLoader instance;
    return instance;
}

ImageLoader::ImageLoader(const QString &diskFolder) : d(std::make_shared<Impl>()) {
    d->folder = diskFolder;
}

ImageLoader::~ImageLoader() = default;

bool ImageLoader::isLoadableAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

void ImageLoader::load(const QString &address, Completion completion, Progress progress) {
    auto deliverLater = [completion](const Image &image) {
        dispatch::mainQueue([completion, image] {
            if (completion) completion(image);
        });
    };
    if (!isLoadableAddress(address)) {
        deliverLater(Image());
        return;
    }
    if (const std::optional<QImage> image = d->fromMemory(address)) {
        deliverLater(Image(*image));
        return;
    }
    if (const std::optional<QImage> image = d->fromDisk(address)) {
        deliverLater(Image(*image));
        return;
    }
    auto found = d->waiting.find(address);
    if (found != d->waiting.end()) {
        found->push_back(std::move(completion));
        return;
    }
    d->waiting[address].push_back(std::move(completion));

    Request request;
    request.method = Request::Method::Get;
    request.url = QUrl(address, QUrl::StrictMode);
    request.downloadProgress = std::move(progress);
    std::weak_ptr<Impl> weak = d;
    d->session.start(
        std::move(request),
        [weak, address](const QByteArray &bytes) {
            const std::shared_ptr<Impl> impl = weak.lock();
            if (!impl) return;
            const QImage image = QImage::fromData(bytes);
            if (!image.isNull()) impl->store(address, image, bytes);
            impl->finish(address, image.isNull() ? Image() : Image(image));
        },
        [weak, address](const Error &) {
            if (const std::shared_ptr<Impl> impl = weak.lock()) impl->finish(address, Image());
        });
}

void ImageLoader::loadInto(ImageView *view, const QString &address, Completion completion) {
    loadInto(view, address, Image(), {}, std::move(completion));
}

void ImageLoader::cancelLoad(ImageView *view) {
    view->setProperty(kTicketProperty, ++d->lastTicket);
}

void ImageLoader::loadInto(ImageView *view, const QString &address, const Image &placeholder,
                           Progress progress, Completion completion) {
    const quint64 ticket = ++d->lastTicket;
    view->setProperty(kTicketProperty, ticket);
    if (const std::optional<QImage> image =
            isLoadableAddress(address) ? d->fromMemory(address) : std::nullopt) {
        view->setImage(Image(*image));
    } else {
        view->setImage(placeholder);
    }
    QPointer<ImageView> target(view);
    load(address, [target, ticket, completion = std::move(completion)](const Image &image) {
        if (!target || target->property(kTicketProperty).toULongLong() != ticket) return;
        if (!image.isNull()) target->setImage(image);
        if (completion) completion(image);
    }, std::move(progress));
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
