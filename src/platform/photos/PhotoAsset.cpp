#include "platform/photos/PhotoAsset.h"

namespace platform::photos {

QVariant PhotoAsset::valueForKey(const QString &key) const {
    if (!facts_) return {};
    if (key == u"creationDate") return facts_->creationDate;
    if (key == u"filename") return facts_->filename;
    if (key == u"isCloudPlaceholder") return facts_->isCloudPlaceholder;
    return {};
}

}  // namespace platform::photos
