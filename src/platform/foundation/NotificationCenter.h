#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform {

// Named in-app notifications. An observer is a QObject: once it is destroyed, or its screen has left
// (Leave.h), its blocks never run again, so nobody has to remember to remove it.
class NotificationCenter {
public:
    using Block = std::function<void(const QVariant &object)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *observer, const QString &name, Block block);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);

    // Runs every block registered for name, synchronously, on the posting thread.
    void post(const QString &name, const QVariant &object = {});
    // Posts on the main thread at the next turn of its event loop.
    void postOnMain(const QString &name, const QVariant &object = {});

private:
    struct Observation {
        QPointer<QObject> observer;
        QString name;
        std::shared_ptr<Block> block;
    };
    QMutex mutex_;
    std::vector<Observation> observations_;
};

}  // namespace platform
