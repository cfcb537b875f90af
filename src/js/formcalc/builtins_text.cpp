/*
 * Implements the text functions of form scripts: searching, cutting, padding, escaping, formatting
 * and unit conversion. Scripts count characters from 1 while strings are UTF-8 bytes, so positions
 * pass through char_count and byte_offset before anything is cut. Numeric arguments are first
 * clamped to a range that makes the cast to an integer valid. Functions that can grow their text
 * check its size against kMaxTextBytes or bound the count beforehand, and named_call in call.cpp
 * checks each text result once more.
 */
#include <cmath>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "i18n/interface_labels.hpp"
#include "js/formcalc/builtins.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/date_picture.hpp"
#include "js/formcalc/number_words.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

using Args = std::span<const ExprPtr>;

constexpr std::size_t kMaxStrWidth = 1'000;
// Limits both the decimals a numeric picture can ask for and the precision argument of fn_str.
constexpr unsigned kMaxFormatDecimals = 20;

Result<Value> too_long() { return fail("a string is too long"); }

// A count from a number argument: clamped, NaN taking the lower bound, truncated.
std::size_t clamped_count(double n, double low, double high) {
    if (std::isnan(n)) {
        return static_cast<std::size_t>(low);
    }
    return static_cast<std::size_t>(std::trunc(std::clamp(n, low, high)));
}

// Just under 2^53, so whole doubles up to here are exact and the cast to a 64-bit size is valid.
// Adding two such counts, as fn_stuff does, can't wrap.
constexpr double kNoUpperBound = 9.0e15;

// The trimmed view must point into text, since its distance from the start is the number of bytes
// to drop. An all-blank text returns early, so no offset is taken from an empty view.
std::string_view trim_start(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) {
        return trimmed;
    }
    return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

std::string_view trim_end(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) {
        return trimmed;
    }
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

// Works in one pass from left to right and never looks again at text it has inserted: "aaa" with
// "aa" replaced by "b" becomes "ba". The search text must not be empty, or from would never
// advance and the loop would not end; fn_replace tests for that, and the other callers pass fixed
// literals.
std::string replace_all(std::string text, std::string_view find, std::string_view with) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(find, from)) != std::string::npos;
         from = at + find.size()) {
        out.append(text, from, at - from);
        out.append(with);
    }
    out.append(text, from);
    return out;
}

Result<Value> fn_at(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::string t = FOLIONIX_TRY(arg_text(interp, args, 1));
    const std::size_t at = t.empty() ? std::string::npos : s.find(t);
    if (at == std::string::npos) {
        return Value::of_number(0);
    }
    // The byte offset found is turned into a character position by counting what precedes it: "v"
    // in "naïve" sits at byte 4, after three characters, so the answer is 4. The value 0 is left
    // free to mean not found, which includes an empty search text.
    return Value::of_number(double(char_count(std::string_view(s).substr(0, at)) + 1));
}

Result<Value> fn_concat(Interp& interp, std::string_view, Args args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        joined += FOLIONIX_TRY(arg_text(interp, args, i));
        // Checked after each append, so a long argument list stops soon after the limit and
        // doesn't build the whole text first.
        if (joined.size() > kMaxTextBytes) {
            return too_long();
        }
    }
    return Value::of_text(std::move(joined));
}

// Callers compare the result with "xml" and "html" alone; any other kind, a misspelt one included,
// is handled as URL coding.
Result<std::string> coding_kind(Interp& interp, Args args) {
    if (args.size() < 2) {
        return std::string("url");
    }
    return ascii_lower(FOLIONIX_TRY(arg_text(interp, args, 1)));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Result<Value> fn_encode(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::string kind = FOLIONIX_TRY(coding_kind(interp, args));
    if (kind == "xml" || kind == "html") {
        // The ampersand has to go first. Escaped later, it would also hit the entities just
        // written and turn "&lt;" into "&amp;lt;".
        std::string out = replace_all(s, "&", "&amp;");
        out = replace_all(std::move(out), "<", "&lt;");
        out = replace_all(std::move(out), ">", "&gt;");
        return Value::of_text(replace_all(std::move(out), "\"", "&quot;"));
    }
    std::string out;
    for (const char c : s) {
        // URL coding works on bytes, so a character outside ASCII becomes several escapes: "é"
        // gives "%C3%A9". Going through unsigned char keeps bytes above 127 from turning negative
        // on platforms where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return Value::of_text(std::move(out));
}

Result<Value> fn_decode(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::string kind = FOLIONIX_TRY(coding_kind(interp, args));
    if (kind == "xml" || kind == "html") {
        // The reverse order of fn_encode, with the ampersand last: "&amp;lt;" must come back as
        // "&lt;" and not be decoded a second time into "<".
        std::string out = replace_all(s, "&lt;", "<");
        out = replace_all(std::move(out), "&gt;", ">");
        out = replace_all(std::move(out), "&quot;", "\"");
        return Value::of_text(replace_all(std::move(out), "&amp;", "&"));
    }
    std::string bytes;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits within the text. A "%" without them is kept as it stands,
        // so "100%" survives, and "+" isn't turned into a space.
        if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 &&
            hex_digit(s[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2])));
            i += 2;
        } else {
            bytes.push_back(s[i]);
        }
    }
    // Escapes can spell any byte sequence, for example a lone "%FF", which is not UTF-8, so the
    // joined bytes are passed through to_valid_utf8 before becoming a value.
    return Value::of_text(base::to_valid_utf8(bytes));
}

// |x| with the decimals a numeric picture asks for, grouped and with "$" when it says so.
std::string format_number(double x, const std::string& picture) {
    unsigned decimals = 0;
    if (const std::size_t point = picture.find('.'); point != std::string::npos) {
        for (std::size_t i = point + 1; i < picture.size(); ++i) {
            const char c = picture[i];
            // Counts digit places after the first point; other characters there add nothing, and
            // digit places before the point don't affect the result.
            decimals += c == '9' || c == 'Z' || c == 'z';
        }
    }
    decimals = std::min(decimals, kMaxFormatDecimals);
    std::string text = format_fixed(std::fabs(x), decimals);
    if (picture.find(',') != std::string::npos) {
        const std::size_t point = text.find('.');
        const std::string whole = text.substr(0, point);
        std::string grouped;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes in wherever a multiple of three digits is still to come: in "1234" that
            // is before the 2. The sign isn't in the text yet and so can't upset the count.
            if (i > 0 && (whole.size() - i) % 3 == 0) {
                grouped.push_back(',');
            }
            grouped.push_back(whole[i]);
        }
        text = point == std::string::npos ? grouped : grouped + text.substr(point);
    }
    if (picture.find('$') != std::string::npos) {
        text = "$" + text;
    }
    // The sign is added last to stand before the "$": -1234.5 under "$z,zz9.99" becomes "1234.50",
    // "1,234.50", "$1,234.50" and then "-$1,234.50".
    if (x < 0) {
        text = "-" + text;
    }
    return text;
}

std::string format_date_value(const std::string& text, const std::string& picture) {
    // The number test comes first, so text that is a number within the limit is taken as a day
    // number and its fraction dropped. The limit guards the cast. Text that fits neither reading
    // is returned unchanged, not as an error.
    if (const auto number = number_prefix(text);
        number && is_number_text(text) && std::fabs(*number) < kMaxDayNumberMagnitude) {
        const auto day = static_cast<std::int64_t>(std::trunc(*number));
        return format_date(date_from_day_number(day), picture);
    }
    if (const auto date = parse_date(text, "YYYY-MM-DD")) {
        return format_date(*date, picture);
    }
    return text;
}

Result<Value> fn_format(Interp& interp, std::string_view, Args args) {
    const std::string picture = FOLIONIX_TRY(arg_text(interp, args, 0));
    const Value value = FOLIONIX_TRY(eval_arg(interp, args, 1));
    const std::string upper = ascii_upper(picture);
    // The upper-case copy serves only this test; the picture is handed on as the script wrote it.
    // A picture with neither pair of letters is treated as numeric.
    if (upper.find("YY") != std::string::npos || upper.find("DD") != std::string::npos) {
        return Value::of_text(format_date_value(to_text(interp.form, value), picture));
    }
    return Value::of_text(format_number(to_number(interp.form, value), picture));
}

Result<Value> fn_parse(Interp& interp, std::string_view, Args args) {
    const std::string picture = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 1));
    if (ascii_upper(picture).find("YY") != std::string::npos) {
        const auto date = parse_date(s, picture);
        // A parsed date comes back as ISO text, not as a day number.
        return date ? Value::of_text(format_date(*date, "YYYY-MM-DD")) : Value::null();
    }
    std::string kept;
    for (const char c : s) {
        // Drops currency signs, grouping commas and spaces before reading: "$1,234.50" is reduced
        // to "1234.50" and gives 1234.5. If no number can be read from what remains, the result is
        // Null.
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            kept.push_back(c);
        }
    }
    const auto number = number_prefix(kept);
    return number ? Value::of_number(*number) : Value::null();
}

Result<Value> fn_left(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::size_t n = clamped_count(FOLIONIX_TRY(arg_number(interp, args, 1)), 0,
                                        kNoUpperBound);
    return Value::of_text(s.substr(0, byte_offset(s, n)));
}

Result<Value> fn_right(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::size_t n = clamped_count(FOLIONIX_TRY(arg_number(interp, args, 1)), 0,
                                        kNoUpperBound);
    const std::size_t length = char_count(s);
    // Has to precede the subtraction below, which is unsigned and would wrap to a huge position
    // for n greater than length.
    if (n >= length) {
        return Value::of_text(s);
    }
    return Value::of_text(s.substr(byte_offset(s, length - n)));
}

Result<Value> fn_len(Interp& interp, std::string_view, Args args) {
    return Value::of_number(double(char_count(FOLIONIX_TRY(arg_text(interp, args, 0)))));
}

Result<Value> fn_lower(Interp& interp, std::string_view, Args args) {
    return Value::of_text(i18n::unicode_lower(FOLIONIX_TRY(arg_text(interp, args, 0))));
}

Result<Value> fn_upper(Interp& interp, std::string_view, Args args) {
    return Value::of_text(i18n::unicode_upper(FOLIONIX_TRY(arg_text(interp, args, 0))));
}

Result<Value> fn_ltrim(Interp& interp, std::string_view, Args args) {
    // trim_start returns a view into the temporary argument text, so it must be copied into a
    // string within this same expression. fn_rtrim does likewise.
    return Value::of_text(std::string(trim_start(FOLIONIX_TRY(arg_text(interp, args, 0)))));
}

Result<Value> fn_rtrim(Interp& interp, std::string_view, Args args) {
    return Value::of_text(std::string(trim_end(FOLIONIX_TRY(arg_text(interp, args, 0)))));
}

Result<Value> fn_replace(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::string find = FOLIONIX_TRY(arg_text(interp, args, 1));
    // Left empty when the third argument is missing, which makes the call delete each match.
    std::string with;
    if (args.size() >= 3) {
        with = FOLIONIX_TRY(arg_text(interp, args, 2));
    }
    if (find.empty()) {
        return Value::of_text(s);
    }
    std::size_t count = 0;
    // Steps over matches just as replace_all does, so count equals the replacements that will be
    // made.
    for (std::size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + find.size())) {
        ++count;
    }
    // Estimates the size before anything is built, in double so that the product can't overflow.
    // Bytes removed with each match aren't subtracted, which makes this an upper bound.
    if (s.size() + static_cast<double>(count) * static_cast<double>(with.size()) >
        static_cast<double>(kMaxTextBytes)) {
        return too_long();
    }
    return Value::of_text(replace_all(s, find, with));
}

Result<Value> fn_space(Interp& interp, std::string_view, Args args) {
    const double n = FOLIONIX_TRY(arg_number(interp, args, 0));
    // The clamp bounds the allocation itself; a negative or NaN count gives empty text.
    return Value::of_text(std::string(clamped_count(n, 0, double(kMaxTextBytes)), ' '));
}

Result<Value> fn_str(Interp& interp, std::string_view, Args args) {
    const double n = FOLIONIX_TRY(arg_number(interp, args, 0));
    double width = 10;
    double precision = 0;
    if (args.size() >= 2) {
        width = FOLIONIX_TRY(arg_number(interp, args, 1));
    }
    if (args.size() >= 3) {
        precision = FOLIONIX_TRY(arg_number(interp, args, 2));
    }
    const std::size_t w = clamped_count(width, 0, double(kMaxStrWidth));
    const std::size_t p = clamped_count(precision, 0, double(kMaxFormatDecimals));
    const std::string text = format_fixed(n, static_cast<unsigned>(p));
    const std::size_t length = char_count(text);
    // Pads on the left to width w: 123.456 with width 8 and precision 2 is two spaces and
    // "123.46". A number that doesn't fit is replaced by a row of asterisks, not cut, so 12345 in
    // width 3 gives "***".
    if (w >= length) {
        return Value::of_text(std::string(w - length, ' ') + text);
    }
    return Value::of_text(std::string(w, '*'));
}

Result<Value> fn_stuff(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const double start = FOLIONIX_TRY(arg_number(interp, args, 1));
    const double remove = FOLIONIX_TRY(arg_number(interp, args, 2));
    std::string insert;
    if (args.size() >= 4) {
        insert = FOLIONIX_TRY(arg_text(interp, args, 3));
    }
    const std::size_t first = clamped_count(start, 1, kNoUpperBound);
    const std::size_t count = clamped_count(remove, 0, kNoUpperBound);
    const std::size_t length = char_count(s);
    // p and q are character positions from 0, both held within the text. For "abcdef", start 3,
    // remove 2 and insert "X", they are 2 and 4 and the result is "abXef". A start past the end
    // appends.
    const std::size_t p = std::min(length, first - 1);
    const std::size_t q = std::min(length, p + count);
    std::string out = s.substr(0, byte_offset(s, p)) + insert + s.substr(byte_offset(s, q));
    if (out.size() > kMaxTextBytes) {
        return too_long();
    }
    return Value::of_text(std::move(out));
}

Result<Value> fn_substr(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    const std::size_t start = clamped_count(FOLIONIX_TRY(arg_number(interp, args, 1)), 1,
                                            kNoUpperBound);
    const std::size_t count = clamped_count(FOLIONIX_TRY(arg_number(interp, args, 2)), 0,
                                            kNoUpperBound);
    // substr throws if its start lies beyond the end, so this relies on byte_offset staying within
    // the text. The count is then measured in rest, not in s: "abcdef" from 3 for 2 leaves "cdef"
    // and gives "cd".
    const std::size_t from = byte_offset(s, start - 1);
    const std::string_view rest = std::string_view(s).substr(from);
    return Value::of_text(std::string(rest.substr(0, byte_offset(rest, count))));
}

// Strips digits, signs and points wherever they stand and looks at what is left, so "25.4 mm"
// gives "mm". A missing or unknown unit gives "in".
std::string measurement_unit(std::string_view text) {
    std::string letters;
    for (const char c : base::trim_white_space(text)) {
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) {
            letters.push_back(c);
        }
    }
    const std::string unit = ascii_lower(base::trim_white_space(letters));
    if (unit == "mm" || unit == "millimeter" || unit == "millimeters") return "mm";
    if (unit == "cm" || unit == "centimeter" || unit == "centimeters") return "cm";
    if (unit == "pt" || unit == "point" || unit == "points") return "pt";
    if (unit == "pc" || unit == "pica") return "pc";
    return "in";
}

// Recognizes just these four abbreviations, in any letter case; everything else, empty text
// included, scales as inches.
double units_per_inch(std::string_view unit) {
    const std::string lower = ascii_lower(base::trim_white_space(unit));
    if (lower == "mm") return 25.4;
    if (lower == "cm") return 2.54;
    if (lower == "pt") return 72;
    if (lower == "pc") return 6;
    return 1;
}

Result<Value> fn_unittype(Interp& interp, std::string_view, Args args) {
    return Value::of_text(measurement_unit(FOLIONIX_TRY(arg_text(interp, args, 0))));
}

Result<Value> fn_unitvalue(Interp& interp, std::string_view, Args args) {
    const std::string s = FOLIONIX_TRY(arg_text(interp, args, 0));
    std::string unit;
    if (args.size() >= 2) {
        unit = FOLIONIX_TRY(arg_text(interp, args, 1));
    }
    const double value = number_prefix(s).value_or(0);
    const std::string_view trimmed = base::trim_white_space(s);
    const std::size_t unit_start = trimmed.find_first_not_of("0123456789+-.");
    const std::string_view source =
        unit_start == std::string_view::npos ? std::string_view() : trimmed.substr(unit_start);
    // Without a target unit the text's own unit is used, so the two factors cancel and the number
    // keeps its value apart from rounding.
    const std::string_view target = base::trim_white_space(unit).empty() ? source : unit;
    // Converts by way of inches: "72pt" to "in" is 72 / 72 * 1 = 1, and "1in" to "mm" is 1 / 1 *
    // 25.4 = 25.4.
    return Value::of_number(value / units_per_inch(source) * units_per_inch(target));
}

Result<Value> fn_uuid(Interp& interp, std::string_view, Args) {
    using u128 = unsigned __int128;
    constexpr u128 kGoldenRatio = (u128(0x9E3779B97F4A7C15ULL) << 64) | 0xF39CC0605CEDC835ULL;
    // The result depends on the step counter alone. The constant is odd, so multiplying modulo
    // 2^128 is one-to-one: different step counts give different texts, and the same count gives
    // the same text again. Both halves are zero-padded, which fixes the length at 32 hex digits.
    const u128 product = u128(interp.steps) * kGoldenRatio;
    return Value::of_text(fmt::format("{:016x}{:016x}", std::uint64_t(product >> 64),
                                      std::uint64_t(product)));
}

Result<Value> fn_wordnum(Interp& interp, std::string_view, Args args) {
    const double n = FOLIONIX_TRY(arg_number(interp, args, 0));
    double form = 0;
    if (args.size() >= 2) {
        form = FOLIONIX_TRY(arg_number(interp, args, 1));
    }
    return Value::of_text(word_num(n, form == 2));
}

constexpr Builtin kText[] = {
    {"at", fn_at},           {"concat", fn_concat},     {"decode", fn_decode},
    {"encode", fn_encode},   {"format", fn_format},     {"left", fn_left},
    {"len", fn_len},         {"lower", fn_lower},       {"ltrim", fn_ltrim},
    {"parse", fn_parse},     {"replace", fn_replace},   {"right", fn_right},
    {"rtrim", fn_rtrim},     {"space", fn_space},       {"str", fn_str},
    {"stuff", fn_stuff},     {"substr", fn_substr},     {"unittype", fn_unittype},
    {"unitvalue", fn_unitvalue}, {"upper", fn_upper},   {"uuid", fn_uuid},
    {"wordnum", fn_wordnum},
};

}  // namespace

std::span<const Builtin> text_builtins() { return kText; }

}  // namespace folionix::js::formcalc
