// Writes the HEIC pictures phones write (tests/support/PhoneHeics.h) into a folder, one file of each kind:
// for measuring the decoder and for the demo's photo library.
//
//     orvo-heic-corpus <folder>
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

// Exits with 2 for wrong usage, 1 at the first failure, and 0 once every kind is written.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Checks for the encoder before touching the folder, so a failed run creates nothing.
    if (!orvotest::HeicWriter::available()) {
        std::fprintf(stderr, "this libheif has no HEVC encoder\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder and any parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QElapsedTimer all;
    all.start();
    for (const orvotest::PhoneHeic &kind : orvotest::phoneHeics()) {
        QElapsedTimer made;
        made.start();
        QFile file(folder.filePath(kind.name + QStringLiteral(".heic")));
        // An empty picture or a short write counts as a failure; files already written stay.
        if (kind.bytes().isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(kind.bytes()) != kind.bytes().size()) {
            std::fprintf(stderr, "%s not written\n", qPrintable(file.fileName()));
            return 1;
        }
        // Size in megabytes of 10^6 bytes; the time covers producing the bytes and writing the
        // file.
        std::printf("%-34s %6.2f MB  %5.1f s\n", qPrintable(kind.name), double(kind.bytes().size()) / 1e6,
                    double(made.elapsed()) / 1000);
    }
    std::printf("all in %.1f s\n", double(all.elapsed()) / 1000);
    return 0;
}
