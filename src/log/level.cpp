/*
 * Converts between log levels and their names. Names are written in upper case, while filters are
 * read in any ASCII case and include "off", which no record can have.
 */
#include "log/level.hpp"

#include <array>

namespace folionix::log {

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Error: return "ERROR";
        case Level::Warn: return "WARN";
        case Level::Info: return "INFO";
        case Level::Debug: return "DEBUG";
        case Level::Trace: return "TRACE";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "?";
}

std::optional<LevelFilter> parse_level_filter(std::string_view text) {
    // The order must follow LevelFilter's numbering, because the index is cast to it: "warn"
    // stands at 2, the value of LevelFilter::Warn.
    static constexpr std::array<std::string_view, 6> names = {"off",  "error", "warn",
                                                              "info", "debug", "trace"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // Only a whole name matches, so "information" and " info" are refused. Equal lengths also
        // keep text[k] within bounds below.
        if (text.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) {
            char c = text[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == name[k];
        }
        if (same) return static_cast<LevelFilter>(i);
    }
    return std::nullopt;
}

}  // namespace folionix::log
