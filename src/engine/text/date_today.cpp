/*
 * Holds the session's date settings to checked values and writes today's date from them. The two
 * setters validate first and store afterwards, with an empty setting standing for the default.
 * Formatting picks pattern and language separately, an argument going before the stored setting,
 * then reads the session's clock and renders. The Fill & Sign variant runs the same path and then
 * tests the finished text against WinAnsi.
 */
#include "engine/text/date_today.hpp"

#include <fmt/format.h>

#include "engine/text/date_format.hpp"

namespace folionix::engine {
namespace {

// The code as given, quoted, with quotes, backslashes and control characters escaped, so that a
// stray space or control character is visible in the message.
std::string in_quotes(std::string_view code) {
    std::string out = "\"";
    for (char c : code) {
        // Unsigned, so that bytes of multi-byte UTF-8 characters, negative where char is signed,
        // don't fall below 0x20 and get escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\0') {
            out += "\\0";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += fmt::format("\\u{{{:x}}}", byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Lists the codes in table order, for the message about an unknown one.
std::string all_codes() {
    std::string out;
    for (const auto& row : DATE_WORDS) {
        if (!out.empty())
            out += ", ";
        out += row.code;
    }
    return out;
}

}  // namespace

std::expected<void, std::string> set_date_format(Engine& session, std::string_view pattern) {
    const auto checked = check_date_format(pattern);
    if (!checked)
        return std::unexpected(checked.error());
    // Compared after trimming, so the default pattern with spaces around it also clears the
    // setting.
    if (*checked == DEFAULT_DATE_FORMAT) {
        session.date_format.reset();
    } else {
        session.date_format = std::string(*checked);
    }
    return {};
}

std::expected<void, std::string> set_date_language(Engine& session,
                                                   std::optional<std::string_view> code) {
    if (!code) {
        session.date_language.reset();
        return {};
    }
    const auto* row = find_date_words(*code);
    if (row == nullptr) {
        return std::unexpected(
            fmt::format("unknown date language {} (use one of {})", in_quotes(*code), all_codes()));
    }
    // Stores the row's spelling, so " PT-BR " is kept as "pt-br".
    session.date_language = std::string(row->code);
    return {};
}

std::expected<std::string, std::string> format_today(const Engine& session,
                                                     std::optional<std::string_view> pattern,
                                                     std::optional<std::string_view> language) {
    std::string_view chosen = DEFAULT_DATE_FORMAT;
    if (pattern) {
        const auto checked = check_date_format(*pattern);
        // A bad pattern argument is an error; it does not fall back to the stored pattern.
        if (!checked)
            return std::unexpected(checked.error());
        // chosen only points into the caller's text or the session's string, both of which outlive
        // the rendering below.
        chosen = *checked;
    } else if (session.date_format) {
        chosen = *session.date_format;
    }
    const DateWords* words = nullptr;
    if (language) {
        // An unknown language argument leaves words null and so leads to the first table row, not
        // to the stored language.
        words = find_date_words(*language);
    } else if (session.date_language) {
        words = find_date_words(*session.date_language);
    }
    if (words == nullptr)
        words = &DATE_WORDS[0];
    // Read once, so year, month and day belong to the same moment.
    const auto today = session.clock.now_parts();
    return DateFormat::render(chosen, today.year, today.month, today.day, *words);
}

std::expected<std::string, std::string> fill_sign_date(const Engine& session,
                                                       std::optional<std::string_view> pattern,
                                                       std::optional<std::string_view> language) {
    auto date = format_today(session, pattern, language);
    if (!date)
        return date;
    // The finished date is tested rather than the pattern, because the names come from the
    // language: "5 března" fails on ř although "d mmmm" is plain ASCII.
    const auto missing = winansi_missing_chars(*date);
    if (!missing.empty()) {
        return std::unexpected(fmt::format(
            "\"{}\" can't be written into the PDF yet: Fill & Sign text is Western European only "
            "({}); pick a numeric format such as dd.mm.yyyy",
            *date, missing));
    }
    return date;
}

}  // namespace folionix::engine
