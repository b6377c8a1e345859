/*
 * Answers from an asset's shared facts: the stored width and height, or readPixelSize run once for
 * all copies, and three facts by key.
 */
#include "platform/photos/PhotoAsset.h"

namespace platform::photos {

QSize PhotoAsset::pixelSize() const {
    if (!shared_) return {0, 0};
    const AssetFacts &facts = shared_->facts;
    if (!facts.readPixelSize) return {facts.pixelWidth, facts.pixelHeight};
    // call_once makes concurrent first reads run the reader once; the others wait, then read the
    // shared result.
    std::call_once(shared_->pixelsRead, [&] { shared_->pixels = facts.readPixelSize(); });
    return shared_->pixels;
}

QVariant PhotoAsset::valueForKey(const QString &key) const {
    if (!shared_) return {};
    const AssetFacts &facts = shared_->facts;
    if (key == u"creationDate") return facts.creationDate;
    if (key == u"filename") return facts.filename;
    if (key == u"isCloudPlaceholder") return facts.isCloudPlaceholder;
    return {};
}

}  // namespace platform::photos
