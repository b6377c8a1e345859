#pragma once

#include "platform/media/HeifDecoder.h"
#include "platform/media/heic/HeicProcess.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::media::heic {

// HEIC pictures decoded in processes of their own (decoder/main.cpp), walled in so that a crafted file
// that takes one over reaches nothing (decoder/Sandbox.h), and whose abort, crash, hang or run on memory
// costs that one picture: refused with its reason in the log, while the app goes on and the next picture
// decodes in a new process. The app never loads libheif, and believes a decoder's answer only as far as it
// asked: sizes no larger than the picture's own boxes declare; a picture no larger than the decoder declared
// before, in rows of its width, in the memory the app made for it, answering this request, the decoder
// holding nothing it was handed once it answered. A decoder that answers beyond that is ended with its
// picture and never asked again.
//
// A process starts with the first picture asked for and is kept for the next ones. It takes one request at
// a time; pictures asked for on several threads at once each get a process, up to `most` at once, and the
// rest wait for one. Pictures from a server (HeifDecoder::ServerPictures) are decoded by processes of their
// own, which never see the person's photos: a server picture that took one over would otherwise read the
// photos decoded after it. The bytes go to a process by descriptor (a file's own, or sealed shared memory),
// and its pixels come back in shared memory the app made for them, sized from what it asked and sealed
// against writing once the answer is in: mapped, not copied. A process that has spent `timeLimit` of
// processor time on one picture without answering, has had every thread asleep for `idleLimit`, or has not
// answered within `waitLimit` at all, is ended. Any thread.
class ProcessHeifDecoder : public HeifDecoder {
public:
    struct Options {
        QString program = QStringLiteral("orvo-heic-decoder");  // looked for as the app's own libraries are
        // Processor time for one picture; time asleep, which a good decode never spends; and time in all (a
        // busy machine may keep a decoder from its core for long).
        std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
        std::chrono::milliseconds idleLimit = std::chrono::seconds(3);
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

    // The processes waiting for a picture now, of either origin, and the most that were ever at once.
    int kept() const;
    int mostAtOnce() const;

private:
    // Why an answer breaks what was asked; empty when it keeps to it.
    using Check = std::function<std::string(const Answer &)>;
    // Asks a waiting process of this thread's origin, or a new one once fewer than `most` are at work, and
    // keeps it for the next picture when its answer passes `check`; none, with a log line starting
    // `refusal`, when it failed.
    std::optional<Answer> ask(const Request &request, std::span<const int> handed, qint64 share,
                              const char *refusal, const Check &check) const;
    std::unique_ptr<HeicProcess> waiting(Origin origin,
                                         std::vector<std::unique_ptr<HeicProcess>> &ended) const;
    void keep(Origin origin, std::unique_ptr<HeicProcess> process) const;
    HeicProcess::Limits limits() const {
        return {options_.timeLimit, options_.idleLimit, options_.waitLimit};
    }

    const Options options_;
    const int most_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable std::vector<std::unique_ptr<HeicProcess>> kept_[2];  // by origin
    mutable int atWork_ = 0, mostAtOnce_ = 0;
};

}  // namespace platform::media::heic
