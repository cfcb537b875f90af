#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/language.hpp"

// What the user's environment says about language and units. Each value is read once per
// process on first use; a changed environment counts from the next start.
namespace folionix::i18n {

// Reads one environment variable; none when it is unset. Tests pass their own table.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;
Environment process_environment();

// The interface language when the setting names no built-in language ("auto"):
//  1. LANGUAGE, the user's ordered preference list (pieces separated by ":"), first piece that
//     names a built-in language (a C or POSIX piece means English);
//  2. LC_ALL, LC_MESSAGES, LANG in that order, skipping values that are not valid UTF-8 or are
//     the C or POSIX locale;
//  3. English.
const Language& language_from_environment(const Environment& env);

// The same for this process, computed by the first caller and then kept.
const Language& auto_language();

// The language for the "language" setting: the built-in one with that tag (any case), else the
// automatic language. The interface thread applies it at the start of every frame.
const Language& language_for_setting(std::string_view setting);

// The two lengths a new settings record can start with; the settings' unit list adds
// centimetres and points.
enum class MeasurementUnit : std::uint8_t { Inches, Millimetres };

// The region of LC_ALL, LC_MEASUREMENT or LANG (the first that has one): the last two-letter piece
// after the language; the United States, Liberia and Myanmar measure in inches, every other
// region in millimetres. No region anywhere: inches.
MeasurementUnit unit_from_environment(const Environment& env);

// The same for this process, computed once.
MeasurementUnit default_unit();

}  // namespace folionix::i18n
