#pragma once

#include "platform/media/HeifDecoder.h"
#include "platform/media/heic/HeicProcess.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::media::heic {

// HEIC pictures decoded in processes of their own (decoder/main.cpp), walled in so that a crafted file
// that takes one over reaches nothing (decoder/Sandbox.h), and whose abort, crash, hang or run on memory
// costs that one picture: refused with its reason in the log, while the app goes on and the next picture
// decodes in a new process. The app never loads libheif, and believes a decoder's answer only as far as it
// asked: a picture no larger than the decoder declared before, in rows of its width, in memory that holds
// them all, answering this request.
//
// A process starts with the first picture asked for and is kept for the next ones. It takes one request at
// a time; pictures asked for on several threads at once each get a process, up to `most` at once, and the
// rest wait for one. The bytes go to it in shared memory, with the size asked for; the pixels come back
// the same way and are mapped, not copied. A process that has spent `timeLimit` of processor time on one
// picture without answering, or has not answered within `waitLimit` at all, is ended. Any thread.
class ProcessHeifDecoder : public HeifDecoder {
public:
    struct Options {
        QString program = QStringLiteral("orvo-heic-decoder");  // looked for as the app's own libraries are
        // Processor time for one picture, and time in all (a busy machine may keep a decoder from its
        // core for long).
        std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
        std::chrono::milliseconds waitLimit = std::chrono::seconds(60);
        int most = 0;  // processes at once, at work or waiting for a picture; 0: one for each core
        // Whether a picture's boxes are looked at first (HeifBoxes.h), so that a file whose main picture
        // libheif would abort on is refused without a decoder; tests turn it off to meet such a decoder.
        bool boxesChecked = true;
    };
    explicit ProcessHeifDecoder(Options options);
    ProcessHeifDecoder();
    ~ProcessHeifDecoder() override;

    QSize pixelSize(QIODevice &file) const override;
    Sizes sizes(QIODevice &file, QSize fill) const override;
    QImage decode(const QByteArray &data, QSize fill, QSize declared) const override;

    // The processes waiting for a picture now, and the most that were ever at once.
    int kept() const;
    int mostAtOnce() const;

private:
    // Asks a waiting process, or a new one once fewer than `most` are at work; none, with a log line
    // starting `refusal`, when it failed.
    std::optional<HeicProcess::Reply> ask(const Request &request, int bytes, qint64 share,
                                          const char *refusal) const;
    std::unique_ptr<HeicProcess> waiting(std::vector<std::unique_ptr<HeicProcess>> &ended) const;
    void keep(std::unique_ptr<HeicProcess> process) const;
    HeicProcess::Limits limits() const { return {options_.timeLimit, options_.waitLimit}; }

    const Options options_;
    const int most_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable std::vector<std::unique_ptr<HeicProcess>> kept_;
    mutable int atWork_ = 0, mostAtOnce_ = 0;
};

}  // namespace platform::media::heic
