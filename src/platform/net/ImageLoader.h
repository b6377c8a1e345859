#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <functional>
#include <memory>

class QThreadPool;

namespace platform {
class ImageView;
}

namespace platform::net {

// Pictures from http and https addresses, with the HTTP client's full TLS checks, kept in a memory cache
// and a disk cache under the app's caches folder. Any other address (file:, data:, a relative or empty
// text) fails without touching the disk or the network. Pictures are decoded on a pool of the loader's own,
// whose queue is dropped when the loader or the app ends (the decodes running are waited for; at the
// app's end they end at once, EndOfDecodes.h), and only one that decoded is kept; an address whose picture
// the decoder refused fails again at once for the rest of the run, remembered in memory only. One the decoder
// failed on for its own sake (it hung, ended or found no memory for the moment) is tried again at its next
// load, from the disk's copy where there is one.
// The disk keeps kDiskBytes at most, the oldest pictures going first, listed and trimmed on a thread no
// decode holds (see DiskCacheBound): only the loader's own files there are counted and removed. Completions
// run on the main thread, never inside the call that asked; a null image means the load failed. Used on the
// main thread.
class ImageLoader {
public:
    using Completion = std::function<void(const Image &image)>;
    // Why a load gave no picture.
    enum ErrorCode {
        kNoError = 0,
        kUnsupportedAddress = 1000,  // not an http or https address
        kTransportFailure = 1001,    // no answer, an HTTP error or a refused certificate
        kNotAPicture = 1002,         // an answer that no image reader takes, or not this time (see above)
        kCancelled = 2002,           // cancelLoad() for the view
    };
    using ViewCompletion = std::function<void(const Image &image, int errorCode)>;
    // Bytes received and expected (0 or less while unknown) of a load that goes to the network.
    using Progress = std::function<void(qint64 received, qint64 expected)>;

    static constexpr qint64 kDiskBytes = 128LL * 1024 * 1024;

    // The app's loader, caching under <caches>/RemoteImages.
    static ImageLoader &shared();
    // A loader of its own caching in `diskFolder` (tests), up to `diskBytes`, its disk listed and trimmed on
    // `diskPool` (null: the disk caches' own thread, DiskCacheBound::ownPool()).
    explicit ImageLoader(const QString &diskFolder = {}, qint64 diskBytes = kDiskBytes,
                         QThreadPool *diskPool = nullptr);
    ~ImageLoader();
    ImageLoader(const ImageLoader &) = delete;
    ImageLoader &operator=(const ImageLoader &) = delete;

    static bool isLoadableAddress(const QString &address);

    void load(const QString &address, Completion completion, Progress progress = {});
    // Shows the picture in the view once it is there, without a placeholder: the view is emptied first, and
    // only the latest address asked for a view reaches it (a reused row never shows an earlier picture).
    // The completion runs only while the view lives.
    void loadInto(ImageView *view, const QString &address, Completion completion = {});
    // As above, with `placeholder` shown until the picture is there (and left when the load fails), and
    // the reason of a failure for the completion; `progress` follows the download when this load starts one.
    void loadInto(ImageView *view, const QString &address, const Image &placeholder,
                  ViewCompletion completion, Progress progress = {});
    // Stops waiting for the view's load: its completion runs now with kCancelled. The download itself
    // goes on for whoever else waits for the address, and fills the caches.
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
