#pragma once

#include "platform/ui/Image.h"

#include <QHash>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::photos {

// The whole pictures of files being decoded, by file: a request for the whole picture of a file whose whole
// picture is being decoded for another request takes that decode's picture, rather than holding a second
// one of the same size (a page's quick picture and its sharp one, both the whole of a large HEIC). Any
// thread.
class WholeDecodes {
public:
    // The whole picture of the file `key` names: made here by `decode`, or by the decode of it in flight.
    // `decode` gives none when its request was given up before its decode started; one who waited for it
    // then decodes for itself.
    Image take(const QString &key, const std::function<std::optional<Image>()> &decode);
    // Those waiting now for a decode in flight.
    int waiting();

private:
    struct InFlight {
        bool done = false;
        std::optional<Image> picture;
    };
    std::mutex mutex_;
    std::condition_variable finished_;
    QHash<QString, std::shared_ptr<InFlight>> inFlight_;  // under mutex_
    int waiting_ = 0;                                     // under mutex_
};

}  // namespace platform::photos
