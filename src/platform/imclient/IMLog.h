#pragma once

#include <QString>
#include <functional>

// The push framework's one log sink. Callers pass fixed texts and values that are never secrets:
// no tokens, cookies, session ids or login texts.
class IMLog {
public:
    enum Level { Info = 0, Warning = 1, Error = 2 };
    using Sink = std::function<void(int level, const QString &line)>;

    static void setSink(Sink sink);
    static void write(Level level, const QString &line);
};
