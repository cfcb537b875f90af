#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/level.hpp"

namespace folionix::app {

// The environment variable that holds the log filter.
inline constexpr std::string_view log_filter_variable = "FOLIONIX_LOG";
// Used when the variable is unset, empty or not UTF-8: warnings, and info for our own modules.
inline constexpr std::string_view default_log_filter = "warn,folionix*=info";

// Which records pass, by target: comma-separated pieces, each "pattern=level", a bare level (the
// default) or a bare pattern (trace). A pattern ending in "*" matches targets beginning with the
// rest; any other pattern matches the target itself and its "::" children. The longest matching
// pattern wins, the later one at equal length.
class LogFilter {
public:
    struct Directive {
        std::string pattern;
        log::LevelFilter level;
    };

    static LogFilter parse(std::string_view text);
    // From the environment, falling back to the default text.
    static LogFilter from_environment();

    bool enabled(log::Level level, std::string_view target) const;
    // The most verbose level any record can pass with.
    log::LevelFilter max_level() const;

private:
    log::LevelFilter default_level_ = log::LevelFilter::Error;
    std::vector<Directive> directives_;
};

}  // namespace folionix::app
