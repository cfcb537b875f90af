/*
 * Turns dates and times into numbers and back for form scripts: dates travel as whole day numbers,
 * times of day as milliseconds. Text coming in is read against a picture and dates going out are
 * written with one, both through the helpers of date_picture.hpp. Input that can't be read gives 0
 * where a number is wanted and Null where text is wanted, so errors arise just from evaluating the
 * arguments. The functions share no state, and the table at the end ties them to their script
 * names.
 */
#include <chrono>
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "js/formcalc/builtins.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/date_picture.hpp"

namespace folionix::js::formcalc {
namespace {

using Args = std::span<const ExprPtr>;

// Counting back from this value makes 1900-01-01 day 1, not day 0.
constexpr std::int64_t kUnixEpochDay = 25'568;  // 1970-01-01
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
// Bounds the sum in fn_time2num: three pieces at this limit make 3,661,000,000,000 milliseconds,
// which a double still holds exactly.
constexpr std::uint64_t kMaxTimePiece = 1'000'000;

constexpr std::string_view kIsoPicture = "YYYY-MM-DD";
constexpr std::string_view kDefaultPicture = "MMM D, YYYY";

// Milliseconds since 1970-01-01 UTC; none before then.
std::optional<std::int64_t> unix_milliseconds() {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    if (since < 0) {
        return std::nullopt;
    }
    return since;
}

Result<Value> fn_date(Interp&, std::string_view, Args) {
    const auto ms = unix_milliseconds();
    // Integer division drops the part of the day already gone, in UTC. With a clock before 1970
    // the result is the epoch day itself.
    return Value::of_number(double(kUnixEpochDay + (ms ? *ms / kMillisecondsPerDay : 0)));
}

Result<Value> fn_time(Interp&, std::string_view, Args) {
    const auto ms = unix_milliseconds();
    return Value::of_number(ms ? double(*ms % kMillisecondsPerDay) : 0);
}

double date_text_to_day(std::string_view text, std::string_view picture) {
    // The first picture that fits wins, so the caller's own is tried before the two fixed ones. If
    // none fits, the result is 0, not an error.
    for (const std::string_view candidate : {picture, std::string_view("YYYYMMDD"), kIsoPicture}) {
        if (const auto date = parse_date(text, candidate)) {
            return double(day_number(*date));
        }
    }
    return 0;
}

Result<Value> fn_date2num(Interp& interp, std::string_view, Args args) {
    const std::string text = FOLIONIX_TRY(arg_text(interp, args, 0));
    std::string picture(kIsoPicture);
    if (args.size() >= 2) {
        picture = FOLIONIX_TRY(arg_text(interp, args, 1));
    }
    return Value::of_number(date_text_to_day(text, picture));
}

Result<Value> fn_isodate2num(Interp& interp, std::string_view, Args args) {
    const std::string text = FOLIONIX_TRY(arg_text(interp, args, 0));
    return Value::of_number(date_text_to_day(text, kIsoPicture));
}

Result<Value> fn_num2date(Interp& interp, std::string_view, Args args) {
    const double n = FOLIONIX_TRY(arg_number(interp, args, 0));
    std::string picture(kDefaultPicture);
    if (args.size() >= 2) {
        picture = FOLIONIX_TRY(arg_text(interp, args, 1));
    }
    // This has to come before the cast below: converting a NaN, an infinity or a double too large
    // for the integer type is undefined. The picture has been evaluated by now, so an error in it
    // is reported even for such a number.
    if (!std::isfinite(n) || std::fabs(n) >= kMaxDayNumberMagnitude) {
        return Value::null();
    }
    const auto day = static_cast<std::int64_t>(std::trunc(n));
    return Value::of_text(format_date(date_from_day_number(day), picture));
}

Result<Value> fn_datefmt(Interp& interp, std::string_view, Args args) {
    if (args.empty()) {
        return Value::of_text(std::string(kDefaultPicture));
    }
    const Value style_value = FOLIONIX_TRY(eval_arg(interp, args, 0));
    const double style = to_number(interp.form, style_value);
    // Fractions are cut off, so 3.7 selects style 3. NaN counts as 0, which like 2 and other
    // unlisted styles ends at the default picture.
    const double whole = std::isnan(style) ? 0 : std::trunc(style);
    if (whole == 1) return Value::of_text("M/D/YY");
    if (whole == 3) return Value::of_text("MMMM D, YYYY");
    if (whole == 4) return Value::of_text("EEEE, MMMM D, YYYY");
    return Value::of_text(std::string(kDefaultPicture));
}

Result<Value> fn_timefmt(Interp&, std::string_view, Args) { return Value::of_text("HH:MM:SS"); }

Result<Value> fn_num2time(Interp& interp, std::string_view, Args args) {
    const Value value = FOLIONIX_TRY(eval_arg(interp, args, 0));
    const double ms = to_number(interp.form, value);
    if (!std::isfinite(ms) || ms < 0) {
        return Value::null();
    }
    const double seconds = std::trunc(ms / 1000);
    // The double literal rounds to 2^64, the first value the cast can't take, so >= catches it and
    // larger ones saturate. Hours wrap at a day: 90,061,000 ms is 90,061 s, which is 25 h 1 min 1
    // s and prints as 01:01:01.
    const auto s = seconds >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                                     : static_cast<std::uint64_t>(seconds);
    return Value::of_text(fmt::format("{:02}:{:02}:{:02}", (s / 3600) % 24, (s / 60) % 60, s % 60));
}

// An unsigned decimal whole number, an optional leading "+" allowed; large ones saturate.
std::optional<std::uint64_t> time_piece(std::string_view piece) {
    piece = base::trim_white_space(piece);
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Clamping after each digit keeps value at 1,000,001 or less, so the multiplication can't
        // overflow however many digits follow.
        value = std::min<std::uint64_t>(kMaxTimePiece + 1, value * 10 + (c - '0'));
    }
    return std::min(value, kMaxTimePiece);
}

Result<Value> fn_time2num(Interp& interp, std::string_view, Args args) {
    std::string_view text;
    const std::string source = FOLIONIX_TRY(arg_text(interp, args, 0));
    text = source;
    std::array<std::uint64_t, 3> parts = {0, 0, 0};
    std::size_t found = 0;
    while (found < parts.size()) {
        const std::size_t colon = text.find(':');
        // The slot index advances only for a readable piece, so an unreadable one is skipped and
        // doesn't leave a zero: "1:x:30" gives 1 hour 30 minutes. Plain "1:02:03" gives 3,723,000,
        // and anything after the third readable piece is ignored.
        if (const auto piece = time_piece(text.substr(0, colon))) {
            parts[found++] = *piece;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(colon + 1);
    }
    return Value::of_number(double((parts[0] * 3600 + parts[1] * 60 + parts[2]) * 1000));
}

// Some names share one function, so a change to fn_datefmt, fn_timefmt, fn_num2time or fn_time2num
// shows under both of its names. Names must stay in lower case.
constexpr Builtin kDates[] = {
    {"date", fn_date},
    {"time", fn_time},
    {"date2num", fn_date2num},
    {"isodate2num", fn_isodate2num},
    {"num2date", fn_num2date},
    {"datefmt", fn_datefmt},
    {"localdatefmt", fn_datefmt},
    {"timefmt", fn_timefmt},
    {"localtimefmt", fn_timefmt},
    {"num2time", fn_num2time},
    {"num2gmtime", fn_num2time},
    {"time2num", fn_time2num},
    {"isotime2num", fn_time2num},
};

}  // namespace

std::span<const Builtin> date_builtins() { return kDates; }

}  // namespace folionix::js::formcalc
