#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::photos {

enum class MediaType { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

// Media subtype bits as the library reports them; a live photo carries exactly this one.
inline constexpr quint64 kSubtypePhotoLive = 8;

struct AssetFacts {
    QString localIdentifier;
    MediaType mediaType = MediaType::Unknown;
    quint64 mediaSubtypes = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double duration = 0;  // seconds
    QDateTime creationDate;
    QString filename;
    bool isCloudPlaceholder = false;
    QStringList tags;  // "favorite", "screenshot", "burst"
    QString filePath;  // where the library keeps the original; empty for a cloud-only asset
    // When set, the pixel size comes from here on its first read instead: a large library opens
    // without reading the header of every picture.
    std::function<QSize()> readPixelSize;
};

// One asset of the library. Assets of different fetches are equal when their ids are.
class PhotoAsset {
public:
    PhotoAsset() = default;
    explicit PhotoAsset(AssetFacts facts) : shared_(std::make_shared<Shared>(std::move(facts))) {}

    bool isNull() const { return !shared_; }
    const AssetFacts &facts() const { return shared_->facts; }
    QString localIdentifier() const { return shared_ ? shared_->facts.localIdentifier : QString(); }
    MediaType mediaType() const { return shared_ ? shared_->facts.mediaType : MediaType::Unknown; }
    quint64 mediaSubtypes() const { return shared_ ? shared_->facts.mediaSubtypes : 0; }
    QSize pixelSize() const;
    int pixelWidth() const { return pixelSize().width(); }
    int pixelHeight() const { return pixelSize().height(); }
    double duration() const { return shared_ ? shared_->facts.duration : 0; }

    // The facts some callers read by key: "creationDate", "filename", "isCloudPlaceholder".
    QVariant valueForKey(const QString &key) const;

    friend bool operator==(const PhotoAsset &a, const PhotoAsset &b) {
        return a.localIdentifier() == b.localIdentifier() && a.isNull() == b.isNull();
    }

private:
    // Copies share the facts and the pixel size read once.
    struct Shared {
        explicit Shared(AssetFacts facts) : facts(std::move(facts)) {}
        const AssetFacts facts;
        std::once_flag pixelsRead;
        QSize pixels;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::photos
