#pragma once

#include <string>
#include <string_view>

#include "base/white_space.hpp"

// One cell of comma-separated text. Every CSV the program writes goes through this, so the
// quoting rule exists once; the callers differ only in how careful the file has to be.
namespace folionix::base {

enum class CsvQuoting {
    // Quoted only when the text holds a comma, a double quote, a tab or a line break: what
    // form data needs to come back byte for byte when the file is imported again.
    WhenNeeded,
    // Always quoted, and a text a spreadsheet would run as a formula (=, -, + or @ first, also
    // after blanks, or a leading tab or carriage return) gets an apostrophe in front. For
    // reports only: the apostrophe is part of the cell, so such a file doesn't read back.
    GuardedReport,
};

// Whether a spreadsheet would take the text for a formula.
inline bool looks_like_formula(std::string_view text) {
    if (!text.empty() && (text.front() == '\t' || text.front() == '\r')) return true;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = next_utf8(text, pos);
        pos += step.length;
        if (is_white_space(step.code_point)) continue;
        const char32_t c = step.code_point;
        return c == U'=' || c == U'-' || c == U'+' || c == U'@';
    }
    return false;
}

inline std::string csv_cell(std::string_view text, CsvQuoting quoting) {
    const bool guard = quoting == CsvQuoting::GuardedReport && looks_like_formula(text);
    const bool quote = quoting == CsvQuoting::GuardedReport ||
                       text.find_first_of(",\"\t\r\n") != std::string_view::npos;
    if (!quote) return std::string(text);
    std::string cell = "\"";
    if (guard) cell += '\'';
    for (const char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

}  // namespace folionix::base
