#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::system {

// While one lives, lists what dial() was given, for tests and the demo: the numbers dialled (as dialled,
// trimmed) and the texts refused (as given). Dialling itself goes on as usual. The latest recorder made
// is the one that listens; it hands back to the one before when it goes. Main thread only.
class PhoneCallRecorder {
public:
    PhoneCallRecorder();
    ~PhoneCallRecorder();
    PhoneCallRecorder(const PhoneCallRecorder &) = delete;
    PhoneCallRecorder &operator=(const PhoneCallRecorder &) = delete;

    const QStringList &dialled() const { return dialled_; }
    const QStringList &refused() const { return refused_; }

    // For dial(): one attempt, with the number dialled or nothing when refused.
    static void record(const QString &given, const std::optional<QString> &dialled);

private:
    PhoneCallRecorder *previous_;
    QStringList dialled_;
    QStringList refused_;
};

}  // namespace platform::system
