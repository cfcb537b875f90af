/*
 * Parses JSON text under a nesting cap and writes values back as compact text. append_text walks
 * the value recursively and hands strings and keys to json_quoted and floating numbers to
 * format_double, so the spelling of those numbers is decided here and not by the library's dump. A
 * parse failure yields nothing, without a reason.
 */
#include "settings/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace folionix::settings {

namespace {

// Not derived from Json::exception, hence its own catch clause in parse_json.
struct NestingTooDeep {};

void append_text(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        // Unsigned and signed integers are read separately so that values above the int64 maximum
        // keep their digits.
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        case Json::value_t::number_float:
            out += format_double(v.get<double>());
            return;
        case Json::value_t::string:
            out += json_quoted(v.get_ref<const std::string&>());
            return;
        case Json::value_t::binary:
            out += "null";
            return;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                append_text(out, e);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : v.items()) {
                if (!first) out += ',';
                first = false;
                out += json_quoted(k);
                out += ':';
                append_text(out, e);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
    // The strict parse refuses anything but blanks after the value; nesting is capped through
    // the callback because the library has no depth option of its own.
    auto limit = [](int depth, Json::parse_event_t ev, Json&) {
        // The outermost container is at depth 0, so kMaxJsonNesting levels pass. Throwing stops
        // the parse; returning false would merely drop the container and read on.
        if ((ev == Json::parse_event_t::object_start || ev == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonNesting) {
            throw NestingTooDeep{};
        }
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), limit, true, false);
        return value;
    } catch (const NestingTooDeep&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::string to_compact_text(const Json& value) {
    std::string out;
    append_text(out, value);
    return out;
}

std::string json_quoted(std::string_view text) {
    // Indent -1 keeps the text on one line, false leaves non-ASCII characters unescaped, and
    // replace turns invalid UTF-8 into U+FFFD where the default handler would throw.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string format_double(double v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    if (v == 0) {
        return std::signbit(v) ? "-0.0" : "0.0";
    }
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // at most 24 characters, independent of locale.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    // sci is "d.ddde±x" or "de±x": split into the digit string and the decimal exponent.
    const auto e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits += c;
    }
    // atoi needs a terminated string, hence the copy; it accepts the sign, so "+03" gives 3.
    const int exp10 = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    const int length = static_cast<int>(digits.size());
    const int kk = exp10 + 1;  // 10^(kk-1) <= |v| < 10^kk
    const int k = kk - length;  // |v| = digits * 10^k
    // 1500 arrives as 1.5e+03: digits 15, kk 4, k 2, giving 1500.0. 1e16 has kk 17 and falls
    // through to the exponent form.
    if (k >= 0 && kk <= 16) {
        out += digits;
        out.append(static_cast<std::size_t>(k), '0');
        out += ".0";
    } else if (kk > 0 && kk <= 16) {
        // 12.5 has digits 125 and kk 2, so the point goes after 12.
        out += digits.substr(0, static_cast<std::size_t>(kk));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(kk));
    } else if (kk > -5 && kk <= 0) {
        // 0.00012 has digits 12 and kk -3, so three zeros follow the point.
        out += "0.";
        out.append(static_cast<std::size_t>(-kk), '0');
        out += digits;
    } else {
        // 0.00000015 has digits 15 and kk -6, giving 1.5e-7; a positive exponent gets no plus
        // sign.
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(kk - 1);
    }
    return out;
}

}  // namespace folionix::settings
