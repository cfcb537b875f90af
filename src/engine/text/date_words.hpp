#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace folionix::engine {

// The month and weekday names of one date language.
struct DateWords {
    std::string_view code;                    // lower case, e.g. "pt-br"
    std::string_view name;                    // the language's own name
    std::array<std::string_view, 12> months;  // January first
    std::array<std::string_view, 12> short_months;
    std::array<std::string_view, 7> weekdays;  // Sunday first
    std::array<std::string_view, 7> short_weekdays;
    // Languages that inflect a month after a day number ("5 března").
    std::optional<std::array<std::string_view, 12>> genitive_months;
};

extern const std::array<DateWords, 23> DATE_WORDS;

}  // namespace folionix::engine
