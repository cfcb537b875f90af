#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::js {

inline constexpr std::size_t kMaxPrintfWidth = 4096;
inline constexpr std::size_t kMaxPrintfOutput = 1048576;

// Why a formatting function stopped: a message for the native error it throws, or none when the
// conversion of an argument threw and that exception goes on to the script as it is.
struct Thrown {
    std::optional<std::string> message;
};

// The values after the format of util.printf, converted on demand (a conversion may run script
// code and throw). A position past the last value reads as undefined.
class PrintfValues {
  public:
    virtual ~PrintfValues() = default;
    virtual std::expected<double, Thrown> number(std::size_t index) = 0;
    virtual std::expected<std::string, Thrown> text(std::size_t index) = 0;
};

// util.printf: "%" conversions with separator style, flags, width, precision and d, f, x or text.
std::expected<std::string, Thrown> util_printf(std::string_view format, PrintfValues& values);

// The parts of a date that util.printd reads through the date's getters.
struct DateParts {
    std::int64_t year = 0;
    std::int64_t month = 0;  // 0 to 11
    std::int64_t day = 0;    // of the month
    std::int64_t weekday = 0;  // 0 Sunday
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};

// The format that util.printd's numeric first argument selects.
std::string_view printd_fixed_format(std::int32_t which);
// util.printd's format words (y, m, d, H, h, M, s, t and "\") written for a date.
std::string util_printd(std::string_view format, const DateParts& date);

// util.printx: a picture of ?, A, X, 9, *, case switches and literals over a source text.
std::string util_printx(std::string_view picture, std::string_view source);

}  // namespace folionix::js
