#pragma once

#include "platform/foundation/Logger.h"

#include <spdlog/sinks/ostream_sink.h>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace orvotest {

// While one lives, every line of the application's logger at any level, as the console would show it.
class ConsoleLog {
public:
    ConsoleLog()
        : logger_(platform::log::logger()),
          level_(logger_->level()),
          sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)) {
        logger_->set_level(spdlog::level::trace);
        logger_->sinks().push_back(sink_);
    }
    ~ConsoleLog() {
        logger_->sinks().pop_back();
        logger_->set_level(level_);
    }
    ConsoleLog(const ConsoleLog &) = delete;
    ConsoleLog &operator=(const ConsoleLog &) = delete;

    std::string text() const { return lines_.str(); }
    bool contains(std::string_view line) const { return text().find(line) != std::string::npos; }

private:
    std::ostringstream lines_;
    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum level_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// While one lives, every Qt message (qDebug, qWarning and the rest, from any thread), kept here instead of
// shown; the handler before it is put back when it goes. One at a time.
class QtMessages {
public:
    QtMessages() {
        {
            QMutexLocker lock(&mutex());
            live() = this;
        }
        previous_ = qInstallMessageHandler(&QtMessages::keep);
    }
    ~QtMessages() {
        qInstallMessageHandler(previous_);
        QMutexLocker lock(&mutex());
        live() = nullptr;
    }
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex());
        return lines_;
    }
    QStringList lines(QtMsgType type) const {
        QMutexLocker lock(&mutex());
        QStringList ofType;
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (types_[i] == type) ofType.append(lines_[i]);
        return ofType;
    }

private:
    static QMutex &mutex() {
        static QMutex guard;
        return guard;
    }
    static QtMessages *&live() {
        static QtMessages *current = nullptr;
        return current;
    }
    static void keep(QtMsgType type, const QMessageLogContext &, const QString &text) {
        QMutexLocker lock(&mutex());
        if (!live()) return;
        live()->lines_.append(text);
        live()->types_.append(type);
    }

    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
    QList<QtMsgType> types_;  // of each line
};

}  // namespace orvotest
