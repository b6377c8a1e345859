#include "platform/foundation/Logger.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/syslog_sink.h>
#include <syslog.h>

namespace platform::log {

std::shared_ptr<spdlog::logger> logger() {
    static const std::shared_ptr<spdlog::logger> instance = [] {
        auto system = std::make_shared<spdlog::sinks::syslog_sink_mt>("orvo", LOG_PID, LOG_USER, false);
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto made = std::make_shared<spdlog::logger>("orvo", spdlog::sinks_init_list{system, console});
        made->set_level(spdlog::level::err);
        made->flush_on(spdlog::level::err);
        return made;
    }();
    return instance;
}

}  // namespace platform::log
