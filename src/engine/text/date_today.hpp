#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/session/engine.hpp"

namespace folionix::engine {

// Stores a checked pattern, or nothing when it is the default; a bad pattern changes nothing.
std::expected<void, std::string> set_date_format(Engine& session, std::string_view pattern);

// Stores the table's spelling of a known code, or nothing; an unknown code changes nothing.
std::expected<void, std::string> set_date_language(Engine& session,
                                                   std::optional<std::string_view> code);

// Today's date in the given pattern (else the stored one, else the default) and the given
// language (else the stored one, else English, also for an unknown code).
std::expected<std::string, std::string> format_today(const Engine& session,
                                                     std::optional<std::string_view> pattern,
                                                     std::optional<std::string_view> language);

// format_today, refused when Fill & Sign's WinAnsi text could not hold the date.
std::expected<std::string, std::string> fill_sign_date(const Engine& session,
                                                       std::optional<std::string_view> pattern,
                                                       std::optional<std::string_view> language);

}  // namespace folionix::engine
