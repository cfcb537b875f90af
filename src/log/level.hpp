#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace folionix::log {

// The level of one record, from the most to the least important.
enum class Level : std::uint8_t { Error = 1, Warn, Info, Debug, Trace };

// How verbose a target may be: Off lets nothing through, Trace everything.
enum class LevelFilter : std::uint8_t { Off = 0, Error, Warn, Info, Debug, Trace };

// True when a record of this level passes the filter.
constexpr bool passes(Level level, LevelFilter filter) {
    return static_cast<std::uint8_t>(level) <= static_cast<std::uint8_t>(filter);
}

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view level_name(Level level);

// "off", "error", "warn", "info", "debug", "trace", ignoring ASCII case.
std::optional<LevelFilter> parse_level_filter(std::string_view text);

}  // namespace folionix::log
