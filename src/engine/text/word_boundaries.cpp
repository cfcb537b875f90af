/*
 * Cuts UTF-8 text into segments by Unicode's word-boundary rules. Each call starts at the stored
 * position, takes in characters as long as a rule joins them to what came before, and leaves the
 * position at the first one that does not fit. Successive segments therefore cover the text
 * without gaps, and an empty view means the end. The rules look at the word-break class of the
 * current character, up to two characters back and, where needed, one ahead.
 */
#include "engine/text/word_boundaries.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace folionix::engine {
namespace {

struct Char {
    UChar32 cp = 0;
    std::size_t end = 0;  // byte offset just past the character
    int wb = U_WB_OTHER;
    bool pictographic = false;
};

// pos must lie inside the text. Malformed input is read as U+FFFD, and end is always past pos,
// which lets the loops built on this finish.
Char decode(std::string_view text, std::size_t pos) {
    Char c;
    auto i = static_cast<std::int32_t>(pos);
    U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), i,
                    static_cast<std::int32_t>(text.size()), c.cp);
    c.end = static_cast<std::size_t>(i);
    c.wb = u_getIntPropertyValue(c.cp, UCHAR_WORD_BREAK);
    c.pictographic = u_hasBinaryProperty(c.cp, UCHAR_EXTENDED_PICTOGRAPHIC);
    return c;
}

bool is_newline(int wb) {
    return wb == U_WB_NEWLINE || wb == U_WB_CR || wb == U_WB_LF;
}
bool is_ignorable(int wb) {
    return wb == U_WB_EXTEND || wb == U_WB_FORMAT || wb == U_WB_ZWJ;
}
bool is_ahletter(int wb) {
    return wb == U_WB_ALETTER || wb == U_WB_HEBREW_LETTER;
}
// Full stop and apostrophe belong to this set and the next, so they can join letters as well as
// digits. A comma is only in the next one: "1,000" stays whole while "a,b" is cut.
bool is_midletter_q(int wb) {
    return wb == U_WB_MIDLETTER || wb == U_WB_MIDNUMLET || wb == U_WB_SINGLE_QUOTE;
}
bool is_midnum_q(int wb) {
    return wb == U_WB_MIDNUM || wb == U_WB_MIDNUMLET || wb == U_WB_SINGLE_QUOTE;
}

// The word-break class of the first character at or after pos that is not absorbed by the rule
// that extend, format and joiner characters belong to what precedes them; -1 at the end.
int next_effective(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        Char c = decode(text, pos);
        if (!is_ignorable(c.wb))
            return c.wb;
        pos = c.end;
    }
    return -1;
}

}  // namespace

std::string_view WordSegmenter::next() {
    if (pos_ >= text_.size())
        return {};
    const std::size_t start = pos_;
    Char prev = decode(text_, pos_);
    // The last two characters that the extend rule did not absorb, and the length of the run of
    // regional indicators ending at the last one.
    int last = prev.wb;
    // -1 equals no word-break class, so rules that look two characters back can't match yet.
    int before_last = -1;
    int ri_run = prev.wb == U_WB_REGIONAL_INDICATOR ? 1 : 0;
    std::size_t at = prev.end;
    while (at < text_.size()) {
        Char cur = decode(text_, at);
        bool join = false;
        if (prev.wb == U_WB_CR && cur.wb == U_WB_LF) {
            // This pair has to be tested before the line-break rule below, which would cut between
            // the two.
            join = true;
        } else if (is_newline(prev.wb) || is_newline(cur.wb)) {
            // Nothing else attaches to a line break, not even a combining mark, which is why this
            // stands ahead of the extend rule.
            join = false;
        } else if (prev.wb == U_WB_ZWJ && cur.pictographic) {
            // Keeps emoji sequences built with joiners in one piece. It looks at prev, the
            // character directly before, because last passes over joiners.
            join = true;
        } else if (prev.wb == U_WB_WSEGSPACE && cur.wb == U_WB_WSEGSPACE) {
            // Also tests prev: two spaces with a combining mark between them are not joined by
            // this rule.
            join = true;
        } else if (is_ignorable(cur.wb)) {
            join = true;
        } else {
            const int c = cur.wb;
            // Looking ahead may decode several characters, so it is a lambda that runs only when
            // the tests before it have passed.
            const auto after = [&] { return next_effective(text_, cur.end); };
            if (is_ahletter(last) && is_ahletter(c)) {
                join = true;
            } else if (is_ahletter(last) && is_midletter_q(c) && is_ahletter(after())) {
                // The apostrophe in "can't" is taken only because a letter follows; in "can' " the
                // segment ends after "can".
                join = true;
            } else if (is_ahletter(before_last) && is_midletter_q(last) && is_ahletter(c)) {
                // Second half of the rule above: at the t of "can't", before_last is n and last is
                // the apostrophe.
                join = true;
            } else if (last == U_WB_HEBREW_LETTER && c == U_WB_SINGLE_QUOTE) {
                // A single quote stays with a Hebrew letter even when no letter follows, unlike
                // the double quote below.
                join = true;
            } else if (last == U_WB_HEBREW_LETTER && c == U_WB_DOUBLE_QUOTE &&
                       after() == U_WB_HEBREW_LETTER) {
                join = true;
            } else if (before_last == U_WB_HEBREW_LETTER && last == U_WB_DOUBLE_QUOTE &&
                       c == U_WB_HEBREW_LETTER) {
                join = true;
            } else if ((last == U_WB_NUMERIC || is_ahletter(last)) && c == U_WB_NUMERIC) {
                join = true;
            } else if (last == U_WB_NUMERIC && is_ahletter(c)) {
                join = true;
            } else if (before_last == U_WB_NUMERIC && is_midnum_q(last) && c == U_WB_NUMERIC) {
                // At the 5 of "3.5", before_last is 3 and last is the full stop, which the next
                // branch let in after seeing the 5 ahead.
                join = true;
            } else if (last == U_WB_NUMERIC && is_midnum_q(c) && after() == U_WB_NUMERIC) {
                join = true;
            } else if (last == U_WB_KATAKANA && c == U_WB_KATAKANA) {
                join = true;
            } else if ((is_ahletter(last) || last == U_WB_NUMERIC || last == U_WB_KATAKANA ||
                        last == U_WB_EXTENDNUMLET) &&
                       c == U_WB_EXTENDNUMLET) {
                join = true;
            } else if (last == U_WB_EXTENDNUMLET &&
                       (is_ahletter(c) || c == U_WB_NUMERIC || c == U_WB_KATAKANA)) {
                join = true;
            } else if (c == U_WB_REGIONAL_INDICATOR && last == U_WB_REGIONAL_INDICATOR) {
                // Flags are pairs of regional indicators. The second joins at a run of 1, the
                // third meets a run of 2 and starts a new segment, so four indicators give two
                // flags.
                join = ri_run % 2 == 1;
            }
        }
        if (!join)
            break;
        // Extend, format and joiner characters vanish into what precedes them, except after a
        // line break, where they stand as themselves.
        if (!is_ignorable(cur.wb) || is_newline(last)) {
            // The old last must be saved before it is overwritten. When this block is skipped for
            // a combining mark, last is still the letter before it, so a letter after the mark
            // joins the word.
            before_last = last;
            last = cur.wb;
            ri_run = cur.wb == U_WB_REGIONAL_INDICATOR ? ri_run + 1 : 0;
        }
        prev = cur;
        at = cur.end;
    }
    // The character that broke the loop is not consumed; the next call decodes it again as its
    // first.
    pos_ = at;
    return text_.substr(start, at - start);
}

}  // namespace folionix::engine
