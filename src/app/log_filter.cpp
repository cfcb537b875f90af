/*
 * Decides which log records pass, from a short filter text. parse turns the text into a default
 * level and a list of directives; enabled picks the directive that fits a record's target best, or
 * the default level if none fits. max_level gives an upper bound over all of them.
 */
#include "app/log_filter.hpp"

#include <cstdlib>

#include "app/text.hpp"
#include "platform/utf8.hpp"

namespace folionix::app {

namespace {

bool pattern_matches(std::string_view pattern, std::string_view target) {
    // "folionix*" matches "folionix::motion" and also "folionixd", while plain "folionix" matches
    // the first but not the second. A lone "*" leaves an empty prefix and matches every target.
    if (pattern.ends_with('*')) {
        return target.starts_with(pattern.substr(0, pattern.size() - 1));
    }
    if (!target.starts_with(pattern)) {
        return false;
    }
    return target.size() == pattern.size() || target.substr(pattern.size()).starts_with("::");
}

}  // namespace

LogFilter LogFilter::parse(std::string_view text) {
    LogFilter filter;
    for (std::string_view piece : split(text, ',')) {
        piece = trim(piece);
        if (piece.empty()) {
            continue;
        }
        const auto eq = piece.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view pattern = trim(piece.substr(0, eq));
            const auto level = log::parse_level_filter(trim(piece.substr(eq + 1)));
            // A piece with an empty pattern or an unreadable level is dropped silently; the other
            // pieces still count.
            if (!pattern.empty() && level) {
                filter.directives_.push_back({std::string(pattern), *level});
            }
        } else if (const auto level = log::parse_level_filter(piece)) {
            filter.default_level_ = *level;
        } else {
            filter.directives_.push_back({std::string(piece), log::LevelFilter::Trace});
        }
    }
    return filter;
}

LogFilter LogFilter::from_environment() {
    const char* value = std::getenv(std::string(log_filter_variable).c_str());
    if (value == nullptr || !platform::is_valid_utf8(value) || trim(value).empty()) {
        return parse(default_log_filter);
    }
    return parse(value);
}

bool LogFilter::enabled(log::Level level, std::string_view target) const {
    const Directive* best = nullptr;
    for (const Directive& d : directives_) {
        // The length includes the "*". With "folionix*=info,folionix::motion=debug", the target
        // "folionix::motion" matches both, and 16 characters beat 9, so debug applies.
        if (pattern_matches(d.pattern, target) &&
            (best == nullptr || d.pattern.size() >= best->pattern.size())) {
            best = &d;
        }
    }
    return log::passes(level, best != nullptr ? best->level : default_level_);
}

log::LevelFilter LogFilter::max_level() const {
    log::LevelFilter most = default_level_;
    // Directives count too, since one may be more verbose than the default: "warn,folionix*=info"
    // gives info.
    for (const Directive& d : directives_) {
        most = std::max(most, d.level);
    }
    return most;
}

}  // namespace folionix::app
