// The memory a HEIC decode needs, measured in the decoder program itself over a matrix of valid pictures
// (tests/support/PhoneHeics.h: heicMatrix()), against the room the app gives it (DecoderBounds.h): the
// figures every memory limit of a decode stands on. For each picture and each size the app asks for (whole,
// the previewer's screen, a grid cell, the picture loader's cell and page), the decoder program the app runs
// decodes it on a new decoder and then again on the same, kept one, each under the soft data limit the app
// sets for it (DecoderBounds.h: dataLimit) while its data (VmData) is read all the time it runs: its peak
// less what it held before the request is the decode's need. A size that decodes what an earlier one did
// (the picture, or the same thumbnail) is that one.
//
//     heic_room_bench [name filter [index/count [unheld | time | app]]]
//
// With "unheld", every decode runs under the decoder's hard data limit instead: what a decode needs past
// the room it is given. With "time", the figures every time limit stands on: each picture decoded whole and
// for a cell, three times a new decoder, under the room the app gives it; one line a picture and size with
// its share, its tiles, each run's processor and wall seconds, and the worst processor time against the
// processor time the app gives it beyond its base (DecoderBounds.h: processorNeed).
// With "app", each picture whole and for a cell through the app's decoder (ProcessHeifDecoder) with its
// default limits, a new decoder each: whether it shows, and in what wall time.
// Prints a table, one line a picture and size, in MB: the file, the share the app charges the decode, what
// the new decoder held before it, the peak beyond that on the new and on the kept decoder, and the room the
// data limit gives beyond what a decoder holds; then the peak's bytes for each pixel, the new decoder's
// processor seconds and whether each decode was done. Run it as root and as a normal user.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "support/DecoderProgram.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

using namespace platform::media::heic;

namespace {

constexpr double kMB = 1024.0 * 1024.0;

struct Path {
    const char *name;
    QSize fill;
};
// The sizes the app asks a HEIC for: whole (full screen zoomed), the previewer's screen, a grid cell, and
// the picture loader's cell and page (a phone's three pixels a point).
const Path kPaths[] = {
    {"whole", {}},
    {"screen", {1170, 2532}},
    {"cell", {200, 200}},
    {"loader-cell", {390, 390}},
    {"loader-page", {1170, 2532}},
};

struct Need {
    qint64 held = 0;     // before the request
    qint64 beyond = 0;   // its peak beyond that
    double seconds = 0;  // of processor time
    bool decoded = false;
};

// Decodes it as the app asks (its sizes, then the decode) under the data limit the app sets for it.
Need decodeOn(orvotest::DecoderProgram &decoder, const QByteArray &bytes, QSize fill, qint64 share,
              bool held) {
    Need need;
    need.held = decoder.data();
    const std::optional<orvotest::DecoderProgram::Asked> asked =
        decoder.decode(bytes, fill, held ? bounds::dataLimit(need.held, share) : 0);
    if (!asked) return need;
    need.beyond = asked->peak - need.held;
    need.seconds = double(asked->processor.count()) / 1000;
    need.decoded = asked->answer.verdict == Verdict::Done;
    if (!need.decoded) std::fprintf(stderr, "refused: %s\n", asked->answer.refusal);
    return need;
}

// Prints the time mode's line for `kind` at each size a cell and the whole decode, on new decoders; false
// when a decode was not done.
bool timed(const orvotest::HeicKind &kind, const QString &program) {
    const QByteArray &bytes = kind.bytes();
    bool done = true;
    std::optional<QSize> whole;
    for (const Path &path : {kPaths[0], kPaths[2]}) {
        const std::optional<QSize> decoded = orvotest::DecoderProgram(program).decodedSize(bytes, path.fill);
        if (!decoded) {
            std::printf("%-58s %-5s NOT READ\n", qPrintable(kind.name), path.name);
            return false;
        }
        if (decoded == whole) {
            std::printf("%-58s %-5s as whole\n", qPrintable(kind.name), path.name);
            continue;
        }
        if (!whole) whole = decoded;
        const qint64 share = decodeShare(bytes, *decoded);
        const int tiles = decoded == kind.seen ? declaredTiles(bytes) : 1;
        std::printf("%-58s %-5s %5dx%-5d %7.1f %6d", qPrintable(kind.name), path.name, decoded->width(),
                    decoded->height(), double(share) / kMB, tiles);
        double worst = 0;
        for (int run = 0; run < 3; ++run) {
            orvotest::DecoderProgram decoder(program);
            QElapsedTimer wall;
            wall.start();
            const std::optional<orvotest::DecoderProgram::Asked> asked =
                decoder.decode(bytes, path.fill, bounds::dataLimit(decoder.data(), share));
            const bool ok = asked && asked->answer.verdict == Verdict::Done;
            const double seconds = asked ? double(asked->processor.count()) / 1000 : 0;
            worst = std::max(worst, seconds);
            done = done && ok;
            std::printf(" %6.1f %6.1f %-2s", seconds, double(wall.elapsed()) / 1000, ok ? "ok" : "NO");
            std::fflush(stdout);
        }
        std::printf(" %5lld\n", qint64(bounds::processorNeed(share, tiles).count()));
        std::fflush(stdout);
    }
    return done;
}

// Prints whether `kind` shows whole and for a cell through the app's decoder; false when it does not.
bool shown(const orvotest::HeicKind &kind) {
    bool shows = true;
    for (const Path &path : {kPaths[0], kPaths[2]}) {
        // A new decoder for each: the one a picture gets when the app has none waiting.
        const ProcessHeifDecoder decoder;
        QByteArray bytes = kind.bytes();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QElapsedTimer wall;
        wall.start();
        const QSize decoded = decoder.sizes(file, path.fill).decoded;
        const QImage picture = decoded.isEmpty() ? QImage() : decoder.decode(bytes, path.fill, decoded);
        shows = shows && picture.size() == decoded && !decoded.isEmpty();
        std::printf("%-58s %-5s %5dx%-5d %-9s %6.1f\n", qPrintable(kind.name), path.name, picture.width(),
                    picture.height(), picture.isNull() ? "NOT SHOWN" : "shown",
                    double(wall.elapsed()) / 1000);
        std::fflush(stdout);
    }
    return shows;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (!orvotest::HeicWriter::available()) {
        std::fprintf(stderr, "this libheif has no HEVC encoder\n");
        return 1;
    }
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // One share of the rows, "index/count", to run the matrix as several programs at once.
    const QStringList shard = QString::fromLocal8Bit(argc > 2 ? argv[2] : "0/1").split(QLatin1Char('/'));
    const int shardIndex = shard.value(0).toInt(), shards = std::max(shard.value(1).toInt(), 1);
    const bool held = !(argc > 3 && qstrcmp(argv[3], "unheld") == 0);
    const QString program = orvotest::plainHeicDecoder();
    if (argc > 3 && qstrcmp(argv[3], "app") == 0) {
        int failures = 0, row = -1;
        for (const orvotest::HeicKind &kind : orvotest::heicMatrix())
            if ((filter.isEmpty() || kind.name.contains(filter)) && ++row % shards == shardIndex)
                failures += shown(kind) ? 0 : 1;
        std::printf("%d not shown\n", failures);
        return failures == 0 ? 0 : 1;
    }
    if (argc > 3 && qstrcmp(argv[3], "time") == 0) {
        std::printf("%-58s %-5s %11s %7s %6s %s %7s\n", "picture", "path", "decoded", "share", "tiles",
                    "  (cpu s, wall s) x 3       ", "need");
        int failures = 0, row = -1;
        for (const orvotest::HeicKind &kind : orvotest::heicMatrix())
            if ((filter.isEmpty() || kind.name.contains(filter)) && ++row % shards == shardIndex)
                failures += timed(kind, program) ? 0 : 1;
        std::printf("%d failed\n", failures);
        return failures == 0 ? 0 : 1;
    }
    std::printf("%-58s %-11s %11s %6s %7s %6s %7s %7s %7s %5s %5s %4s %4s\n", "picture", "path", "decoded",
                "file", "share", "held", "new", "kept", "room", "B/px", "cpu s", "new", "kept");
    int failures = 0, row = -1;
    for (const orvotest::HeicKind &kind : orvotest::heicMatrix()) {
        if (!filter.isEmpty() && !kind.name.contains(filter)) continue;
        if (++row % shards != shardIndex) continue;
        QElapsedTimer made;
        made.start();
        const QByteArray &bytes = kind.bytes();
        if (bytes.isEmpty()) {
            std::printf("%-58s not made\n", qPrintable(kind.name));
            ++failures;
            continue;
        }
        std::vector<std::pair<QSize, const char *>> done;
        for (const Path &path : kPaths) {
            orvotest::DecoderProgram decoder(program);
            const std::optional<QSize> decoded =
                decoder ? decoder.decodedSize(bytes, path.fill) : std::nullopt;
            if (!decoded) {
                std::printf("%-58s %-11s NOT READ\n", qPrintable(kind.name), path.name);
                ++failures;
                continue;
            }
            const auto earlier = std::find_if(done.begin(), done.end(),
                                              [&](const auto &size) { return size.first == *decoded; });
            if (earlier != done.end()) {
                std::printf("%-58s %-11s as %s\n", qPrintable(kind.name), path.name, earlier->second);
                continue;
            }
            done.emplace_back(*decoded, path.name);
            const qint64 share = decodeShare(bytes, *decoded);
            const Need first = decodeOn(decoder, bytes, path.fill, share, held);
            const Need kept = decodeOn(decoder, bytes, path.fill, share, held);
            failures += first.decoded && kept.decoded ? 0 : 1;
            const double pixels = double(decoded->width()) * decoded->height();
            std::printf("%-58s %-11s %5dx%-5d %6.1f %7.1f %6.1f %7.1f %7.1f %7.1f %5.1f %5.1f %4s %4s\n",
                        qPrintable(kind.name), path.name, decoded->width(), decoded->height(),
                        double(bytes.size()) / kMB, double(share) / kMB, double(first.held) / kMB,
                        double(first.beyond) / kMB, double(kept.beyond) / kMB,
                        double(bounds::dataLimit(0, share)) / kMB,
                        double(std::max(first.beyond, kept.beyond)) / pixels, first.seconds,
                        first.decoded ? "ok" : "NO", kept.decoded ? "ok" : "NO");
            std::fflush(stdout);
        }
        std::fprintf(stderr, "%s: %.1f s\n", qPrintable(kind.name), double(made.elapsed()) / 1000);
    }
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
