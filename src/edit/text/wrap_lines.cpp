/*
 * Fills lines greedily with a paragraph's UTF-8 text. Each stretch between line feeds is cut into
 * pieces that stay together unless hyphenated, and pieces join the current line while the caller's
 * measure says it fits. Gaps between words shrink to one space, while pieces cut inside a run of
 * CJK text join without one. The range tables decide where such cuts may fall, and nothing is kept
 * between calls.
 */
#include "edit/text/wrap_lines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "base/utf8.hpp"

namespace folionix::edit {
namespace {

// Both ends belong to the range, so a single character is written as {c, c}.
struct WrapRange {
    char32_t first;
    char32_t last;
};

// A plain scan, so the tables need no sorting and their ranges may overlap.
bool in_wrap_ranges(std::span<const WrapRange> ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const WrapRange& r) { return c >= r.first && c <= r.last; });
}

// Hangul syllables (from 0xAC00) are not listed, so Korean text breaks at its spaces, as Latin
// text does.
constexpr WrapRange kCjkRanges[] = {
    {0x2E80, 0x2FDF}, {0x3000, 0x303F}, {0x3040, 0x30FF}, {0x3190, 0x31FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFD}};

// Closing punctuation, small kana and kana marks: a line never starts with one.
constexpr WrapRange kNoLineStart[] = {
    {'!', '!'},       {'%', '%'},       {')', ')'},       {',', ','},       {'.', '.'},
    {':', ':'},       {';', ';'},       {'?', '?'},       {']', ']'},       {'}', '}'},
    {0xB0, 0xB0},     {0xBB, 0xBB},     {0x2010, 0x2010}, {0x2013, 0x2013}, {0x2019, 0x2019},
    {0x201D, 0x201D}, {0x2030, 0x2030}, {0x203C, 0x203C}, {0x2047, 0x2049}, {0x2103, 0x2103},
    {0x3000, 0x3003}, {0x3005, 0x3006}, {0x3009, 0x3009}, {0x300B, 0x300B}, {0x300D, 0x300D},
    {0x300F, 0x300F}, {0x3011, 0x3011}, {0x3015, 0x3015}, {0x3017, 0x3017}, {0x3019, 0x3019},
    {0x301C, 0x301C}, {0x301E, 0x301F}, {0x303B, 0x303B}, {0x3041, 0x3041}, {0x3043, 0x3043},
    {0x3045, 0x3045}, {0x3047, 0x3047}, {0x3049, 0x3049}, {0x3063, 0x3063}, {0x3083, 0x3083},
    {0x3085, 0x3085}, {0x3087, 0x3087}, {0x308E, 0x308E}, {0x3095, 0x3096}, {0x309B, 0x309E},
    {0x30A0, 0x30A1}, {0x30A3, 0x30A3}, {0x30A5, 0x30A5}, {0x30A7, 0x30A7}, {0x30A9, 0x30A9},
    {0x30C3, 0x30C3}, {0x30E3, 0x30E3}, {0x30E5, 0x30E5}, {0x30E7, 0x30E7}, {0x30EE, 0x30EE},
    {0x30F5, 0x30F6}, {0x30FB, 0x30FE}, {0x31F0, 0x31FF}, {0xFF01, 0xFF01}, {0xFF05, 0xFF05},
    {0xFF09, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F},
    {0xFF3D, 0xFF3D}, {0xFF5D, 0xFF5E}, {0xFF60, 0xFF61}, {0xFF63, 0xFF65}, {0xFF67, 0xFF70},
    {0xFF9E, 0xFF9F},
};

// Opening punctuation and currency signs: a line never ends with one.
constexpr WrapRange kNoLineEnd[] = {
    {'$', '$'},       {'(', '('},       {'[', '['},       {'{', '{'},       {0xA3, 0xA3},
    {0xA5, 0xA5},     {0xAB, 0xAB},     {0x2018, 0x2018}, {0x201C, 0x201C}, {0x20AC, 0x20AC},
    {0x3008, 0x3008}, {0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E}, {0x3010, 0x3010},
    {0x3014, 0x3014}, {0x3016, 0x3016}, {0x3018, 0x3018}, {0x301D, 0x301D}, {0xFF04, 0xFF04},
    {0xFF08, 0xFF08}, {0xFF3B, 0xFF3B}, {0xFF5B, 0xFF5B}, {0xFF5F, 0xFF5F}, {0xFF62, 0xFF62},
    {0xFFE1, 0xFFE1}, {0xFFE5, 0xFFE5},
};

// CJK commas, full stops, colons and closing brackets: a typesetter may hang one past the end of
// a full line.
constexpr WrapRange kHangingMarks[] = {
    {0x3001, 0x3002}, {0x3009, 0x3009}, {0x300B, 0x300B}, {0x300D, 0x300D}, {0x300F, 0x300F},
    {0x3011, 0x3011}, {0x3015, 0x3015}, {0x3017, 0x3017}, {0x3019, 0x3019}, {0xFF01, 0xFF01},
    {0xFF09, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F},
};

// White_Space without the ideographic space, which belongs to CJK words here.
bool is_wrap_gap(char32_t c) {
    // A carriage return (0x0D) counts as a gap, so the one in a CR LF pair never reaches a line.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F;
}

// `bytes` points into the decoded text, which must outlive the WrapChar.
struct WrapChar {
    char32_t code;
    std::string_view bytes;
};

std::vector<WrapChar> wrap_chars(std::string_view text) {
    std::vector<WrapChar> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back({step.code_point, text.substr(pos, step.length)});
        // Progress depends on the step's length being at least 1, for malformed bytes too.
        pos += step.length;
    }
    return out;
}

// Text that goes onto a line as a unit. `starts_word` is true for the first piece of a segment and
// after a gap, and tells wrap_text_lines to put a space before it unless it opens a line.
struct WrapPiece {
    std::string text;
    bool starts_word = false;
};

// "ab 漢字。" gives "ab" and "漢", both starting a word, then "字。", which does not: a break is allowed
// between the two ideographs, but the full stop may not start a line and stays with the character
// before it.
std::vector<WrapPiece> wrap_pieces(std::string_view segment) {
    std::vector<WrapPiece> pieces;
    bool in_word = false;
    char32_t previous = 0;
    for (const WrapChar& c : wrap_chars(segment)) {
        if (is_wrap_gap(c.code)) {
            // Several gaps in a row still make one word boundary. `previous` is out of date after
            // a gap, but the next character takes the branch that doesn't read it.
            in_word = false;
            continue;
        }
        if (!in_word) {
            pieces.push_back({std::string(c.bytes), true});
            in_word = true;
        } else if (can_break_between(previous, c.code)) {
            pieces.push_back({std::string(c.bytes), false});
        } else {
            pieces.back().text += c.bytes;
        }
        previous = c.code;
    }
    return pieces;
}

}  // namespace

bool is_cjk_text(char32_t c) {
    return in_wrap_ranges(kCjkRanges, c);
}

// wrap_text_lines does not consult this, so a mark that would overflow is carried down there, not
// hung.
bool hangs_past_line_end(char32_t c) {
    return in_wrap_ranges(kHangingMarks, c);
}

bool has_cjk_text(std::string_view text) {
    return std::ranges::any_of(wrap_chars(text),
                               [](const WrapChar& c) { return is_cjk_text(c.code); });
}

bool can_break_between(char32_t before, char32_t after) {
    // One CJK neighbour is enough: a break may fall between "a" and "漢", but not between "a" and
    // "b".
    if (!is_cjk_text(before) && !is_cjk_text(after))
        return false;
    // The tables also hold ASCII marks, so "漢)" and "(漢" stay whole although one side is not CJK.
    return !in_wrap_ranges(kNoLineStart, after) && !in_wrap_ranges(kNoLineEnd, before);
}

namespace {

// Where the line `current` can take the first part of `word` with a hyphen after it and stay
// within `max_width`: that part and the rest, at the latest break the patterns allow.
std::optional<std::pair<std::string, std::string>> hyphenated_end(
    const std::string& current, const std::string& word, double max_width,
    const MeasureText& measure, const spelling::Hyphenator& hyphens) {
    const std::vector<std::size_t> points = hyphens.break_points(word);
    // Going backwards through ascending byte offsets tries the longest first part first. If a
    // character measures 1, the limit is 10 and "wrapping" may break at 4, the line "text" takes
    // "wrap-" (10 wide) and "ping" is left over.
    for (auto at = points.rbegin(); at != points.rend(); ++at) {
        std::string part = word.substr(0, *at) + "-";
        const double width = measure(current + ' ' + part);
        // A width that is NaN rejects the break here, while wrap_text_lines lets such a line grow.
        if (!std::isnan(width) && width <= max_width)
            return std::pair{std::move(part), word.substr(*at)};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> wrap_text_lines(std::string_view text, double max_width,
                                         const MeasureText& measure,
                                         const spelling::Hyphenator* hyphens,
                                         double first_line_indent) {
    std::vector<std::string> lines;
    // Worked out at the time of the call: the indent counts until the first line is stored, even
    // if that line is empty.
    const auto limit = [&] { return lines.empty() ? max_width - first_line_indent : max_width; };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::size_t emitted_before = lines.size();
        std::string current;
        for (WrapPiece& piece : wrap_pieces(text.substr(start, end - start))) {
            // The first piece of a line is taken without measuring. This lets an overwide word
            // stand alone, and it keeps empty lines from being stored before it.
            if (current.empty()) {
                current = std::move(piece.text);
                continue;
            }
            std::string candidate = current;
            if (piece.starts_word)
                candidate += ' ';
            candidate += piece.text;
            const double width = measure(candidate);
            // A width that is no number can't prove the line too long.
            if (std::isnan(width) || width <= limit()) {
                // hyphenated_end joins its part with a space, so it is tried just for pieces that
                // start a word.
                current = std::move(candidate);
            } else if (auto split = hyphens != nullptr && piece.starts_word
                                        ? hyphenated_end(current, piece.text, limit(), measure,
                                                         *hyphens)
                                        : std::nullopt) {
                lines.push_back(current + ' ' + split->first);
                // The rest of the word opens the next line unmeasured and is not hyphenated again.
                current = std::move(split->second);
            } else {
                lines.push_back(std::move(current));
                current = std::move(piece.text);
            }
        }
        if (!current.empty())
            lines.push_back(std::move(current));
        // A segment that is empty or holds nothing but gaps still makes one empty line, so blank
        // lines survive and empty text gives one line.
        if (lines.size() == emitted_before)
            lines.emplace_back();
        if (end == text.size())
            break;
        // After a final line feed `start` equals the text's size, which is still a valid start for
        // substr: "a\n" gives "a" and an empty line.
        start = end + 1;
    }
    return lines;
}

}  // namespace folionix::edit
