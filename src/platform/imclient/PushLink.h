#pragma once

#include <QObject>
#include <QString>
#include <functional>

// One connection to the push server as the push and request sessions use it. It reports `closed` once,
// whether it never connected or lost its connection. close() is the owner's end of it: nothing is reported
// after that, and the link goes away by itself.
class PushLink : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<PushLink *(QObject *parent)>;
    using QObject::QObject;

    // Starts connecting; false, with nothing sent and nothing reported, when it cannot be opened.
    virtual bool open() = 0;
    virtual bool isConnected() const = 0;
    // Only while connected.
    virtual void send(const QString &text) = 0;
    virtual void ping() = 0;
    // What was sent goes out first; a connected link ends in order, so the server sees the session end.
    virtual void close() = 0;
    virtual QString errorString() const = 0;

Q_SIGNALS:
    void connected();
    void received(const QString &text);
    void closed();
};
