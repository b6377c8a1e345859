#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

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
};

// One asset of the library. Assets of different fetches are equal when their ids are.
class PhotoAsset {
public:
    PhotoAsset() = default;
    explicit PhotoAsset(AssetFacts facts) : facts_(std::make_shared<const AssetFacts>(std::move(facts))) {}

    bool isNull() const { return !facts_; }
    const AssetFacts &facts() const { return *facts_; }
    QString localIdentifier() const { return facts_ ? facts_->localIdentifier : QString(); }
    MediaType mediaType() const { return facts_ ? facts_->mediaType : MediaType::Unknown; }
    quint64 mediaSubtypes() const { return facts_ ? facts_->mediaSubtypes : 0; }
    int pixelWidth() const { return facts_ ? facts_->pixelWidth : 0; }
    int pixelHeight() const { return facts_ ? facts_->pixelHeight : 0; }
    double duration() const { return facts_ ? facts_->duration : 0; }

    // The facts some callers read by key: "creationDate", "filename", "isCloudPlaceholder".
    QVariant valueForKey(const QString &key) const;

    friend bool operator==(const PhotoAsset &a, const PhotoAsset &b) {
        return a.localIdentifier() == b.localIdentifier() && a.isNull() == b.isNull();
    }

private:
    std::shared_ptr<const AssetFacts> facts_;
};

}  // namespace platform::photos
