#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class ImageView;
}

namespace platform::net {

// Pictures from http and https addresses, with the HTTP client's full TLS checks, kept in a memory cache
// and a disk cache under the app's caches folder. Any other address (file:, data:, a relative or empty
// text) fails without touching the disk or the network. Completions run on the main thread, never
// inside the call that asked; a null image means the load failed. Used on the main thread.
class ImageLoader {
public:
    using Completion = std::function<void(const Image &image)>;
    // Bytes received and expected (0 or less while unknown) of a load that goes to the network.
    using Progress = std::function<void(qint64 received, qint64 expected)>;

    // The app's loader, caching under <caches>/RemoteImages.
    static ImageLoader &shared();
    // A loader of its own caching in `diskFolder` (tests).
    explicit ImageLoader(const QString &diskFolder = {});
    ~ImageLoader();
    ImageLoader(const ImageLoader &) = delete;
    ImageLoader &operator=(const ImageLoader &) = delete;

    static bool isLoadableAddress(const QString &address);

    void load(const QString &address, Completion completion, Progress progress = {});
    // Shows the picture in the view once it is there, without a placeholder: the view is emptied first, and
    // only the latest address asked for a view reaches it (a reused row never shows an earlier picture).
    // The completion runs only while the view lives.
    void loadInto(ImageView *view, const QString &address, Completion completion = {});
    // As above, showing the placeholder until the picture is there.
    void loadInto(ImageView *view, const QString &address, const Image &placeholder, Progress progress,
                  Completion completion);
    // The view no longer waits for its latest load (a reused cell).
    void cancelLoad(ImageView *view);

    // Pictures in memory only; the disk keeps its copies.
    bool isInMemory(const QString &address) const;
    void clearMemory();
    QString diskFolder() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

}  // namespace platform::net
