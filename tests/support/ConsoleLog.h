#pragma once

#include "platform/foundation/Logger.h"

#include <spdlog/sinks/ostream_sink.h>
#include <memory>
#include <sstream>
#include <string>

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

private:
    std::ostringstream lines_;
    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum level_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace orvotest
