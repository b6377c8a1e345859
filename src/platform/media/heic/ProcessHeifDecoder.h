#pragma once

#include "platform/media/HeifDecoder.h"
#include "platform/media/heic/HeicProcess.h"

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::media::heic {

// HEIC pictures decoded in processes of their own (decoder/main.cpp), so that a crafted file on which
// libheif aborts, crashes, hangs or runs out of memory costs that one picture: refused with its reason in
// the log, while the app goes on and the next picture decodes in a new process. The app never loads
// libheif.
//
// A process starts with the first picture asked for and is kept for the next ones. It takes one request at
// a time; pictures asked for on several threads at once each get a process, and up to `mostKept` of them
// wait for the next pictures. The bytes go to it in shared memory, with the size asked for; the pixels come
// back the same way and are mapped, not copied. A process that has spent `timeLimit` of processor time
// without answering, or has not answered within `waitLimit` at all, is ended. Any thread.
class ProcessHeifDecoder : public HeifDecoder {
public:
    struct Options {
        QString program = QStringLiteral("orvo-heic-decoder");  // looked for as the app's own libraries are
        // Processor time for one picture, and time in all (a busy machine may keep a decoder from its
        // core for long).
        std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
        std::chrono::milliseconds waitLimit = std::chrono::seconds(60);
        int mostKept = 0;  // 0: one for each core
        // Whether a picture's boxes are looked at first (HeifBoxes.h), so that a file whose main picture
        // libheif would abort on is refused without a decoder; tests turn it off to meet such a decoder.
        bool boxesChecked = true;
    };
    explicit ProcessHeifDecoder(Options options);
    ProcessHeifDecoder();
    ~ProcessHeifDecoder() override;

    QSize pixelSize(QIODevice &file) const override;
    Sizes sizes(QIODevice &file, QSize fill) const override;
    QImage decode(const QByteArray &data, QSize fill) const override;

    // The processes waiting for a picture now.
    int kept() const;

private:
    // Asks a waiting process, or a new one; none, with a log line starting `refusal`, when it failed.
    std::optional<HeicProcess::Reply> ask(const Request &request, int bytes, const char *refusal) const;
    std::unique_ptr<HeicProcess> waiting() const;
    void keep(std::unique_ptr<HeicProcess> process) const;

    const Options options_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<HeicProcess>> kept_;
};

}  // namespace platform::media::heic
