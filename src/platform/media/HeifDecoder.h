#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace platform::media {

// Reads HEIC pictures. The shared decoder runs libheif in processes of its own (heic/ProcessHeifDecoder.h);
// tests put in one of their own.
class HeifDecoder {
public:
    virtual ~HeifDecoder() = default;

    static HeifDecoder &shared();
    static void setShared(HeifDecoder *decoder);  // nullptr puts the decoder processes back

    // Whose pictures a thread decodes: the person's own, unless a ServerPictures lives on it. A server's
    // pictures are decoded where the person's photos never are (heic/ProcessHeifDecoder.h).
    enum class Origin { Person, Server };
    static Origin originOnThisThread();
    // While it lives, the pictures this thread decodes came from a server.
    class ServerPictures {
    public:
        ServerPictures();
        ~ServerPictures();
        ServerPictures(const ServerPictures &) = delete;
        ServerPictures &operator=(const ServerPictures &) = delete;

    private:
        Origin before_;
    };

    // While it lives, notes whether a decode on this thread gave no picture for the decoder's sake rather
    // than the picture's: the decoder hung, ran out of time, ended other than by crashing on the picture,
    // found no memory for the moment, or the app ends. The same picture may decode at its next try; one whose
    // bytes broke a rule, that libheif refused, or that a new decoder crashed on, not.
    class PassingFailures {
    public:
        PassingFailures();
        ~PassingFailures();
        PassingFailures(const PassingFailures &) = delete;
        PassingFailures &operator=(const PassingFailures &) = delete;
        bool met() const { return met_; }

    private:
        friend class HeifDecoder;
        PassingFailures *before_;
        bool met_ = false;
    };
    // A decoder says so of the decode it fails on this thread.
    static void notePassingFailure();

    struct Sizes {
        QSize picture;  // as pixelSize() gives it
        QSize decoded;  // what decode() with the same `fill` decodes: a covering thumbnail, else the picture
    };

    // The primary picture's size as it is seen (its turns applied), read from the boxes that describe it
    // and never from the coded picture; empty when unreadable.
    virtual QSize pixelSize(QIODevice &file) const = 0;
    virtual Sizes sizes(QIODevice &file, QSize /*fill*/) const {
        const QSize picture = pixelSize(file);
        return {picture, picture};
    }
    // The primary picture, upright; null when unreadable, or (with a log line) when its coded picture is
    // larger than its boxes say or has another size than they declare. With a `fill` size, a stored
    // thumbnail that still covers it may come instead. `declared` is what sizes() with that `fill` said is
    // decoded, the share of the decode budget it was charged: a larger picture is refused.
    virtual QImage decode(const QByteArray &data, QSize fill, QSize declared) const = 0;

    // At the app's end: every decode at work ends at once without its picture, nothing asked later is
    // decoded, and no decoder process is left. Any thread.
    virtual void quit() {}
};

}  // namespace platform::media
