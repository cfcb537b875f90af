#include "js/script_places.hpp"

namespace folionix::js {
namespace {

// The length of a line terminator starting at `at`, 0 where none does.
std::size_t line_end_length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n') return 1;
    if (c == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

// How many bytes the character at `at` takes in UTF-8; a stray byte is a character of its own,
// as the engine's replacement character is.
std::size_t character_length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The position just behind the last byte before `at` that is not white space; 0 at the start.
std::size_t skip_blanks_back(std::string_view text, std::size_t at) {
    while (at > 0 && is_blank(text[at - 1])) --at;
    return at;
}

// Whether the place begins a function's body: the first thing behind an arrow, or behind the
// brace that follows a parameter list or an arrow. A loop's body also follows `) {`, but the
// engine's place for a time round a loop is its condition or the place before the loop, never
// its body's start.
bool begins_function_body(std::string_view text, std::size_t at) {
    std::size_t before = skip_blanks_back(text, at);
    // The script's own start is entered once; a loop heading the script may be placed there.
    if (before == 0) return false;
    const auto behind_arrow = [&](std::size_t end) {
        return end >= 2 && text[end - 2] == '=' && text[end - 1] == '>';
    };
    if (behind_arrow(before)) return true;
    if (text[before - 1] != '{') return false;
    before = skip_blanks_back(text, before - 1);
    return before > 0 && (text[before - 1] == ')' || behind_arrow(before));
}

// How far back a place is searched for the spread it may be inside.
constexpr std::size_t kSpreadReach = 4096;

// Whether the place lies in the operand of a spread: the engine gives a time round a spread's
// walk the place of the last step of its operand (`...a.slice(1)` at `slice`). Back from the
// place, over whole bracketed parts, a `...` comes before the element or argument list's comma
// or opening bracket, or the statement's end.
bool in_spread_operand(std::string_view text, std::size_t at) {
    const std::size_t stop = at > kSpreadReach ? at - kSpreadReach : 0;
    int depth = 0;
    for (std::size_t i = at; i > stop;) {
        --i;
        const char c = text[i];
        if (c == ')' || c == ']' || c == '}') {
            ++depth;
        } else if (c == '(' || c == '[' || c == '{') {
            if (depth == 0) return false;
            --depth;
        } else if (depth == 0 && (c == ',' || c == ';')) {
            return false;
        } else if (depth == 0 && c == '.' && i >= 2 && text[i - 1] == '.' && text[i - 2] == '.') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::size_t> script_place_offset(std::string_view text, std::uint32_t line,
                                               std::uint32_t column) {
    if (line == 0 || column == 0) return std::nullopt;
    std::size_t at = 0;
    for (std::uint32_t current = 1; current < line; ++current) {
        std::size_t end = 0;
        while (at < text.size() && (end = line_end_length(text, at)) == 0)
            at += character_length(text, at);
        if (at >= text.size()) return std::nullopt;
        at += end;
    }
    for (std::uint32_t characters = 1; characters < column; ++characters) {
        if (at >= text.size() || line_end_length(text, at) != 0) return std::nullopt;
        at += character_length(text, at);
    }
    if (at >= text.size()) return std::nullopt;
    return at;
}

ScriptStep script_step_at(std::string_view text, std::uint32_t line, std::uint32_t column) {
    const std::optional<std::size_t> at = script_place_offset(text, line, column);
    if (!at) return ScriptStep::Loop;
    if (text.substr(*at).starts_with("...") || in_spread_operand(text, *at))
        return ScriptStep::Walk;
    if (begins_function_body(text, *at)) return ScriptStep::Entry;
    return ScriptStep::Loop;
}

}  // namespace folionix::js
