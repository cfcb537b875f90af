/*
 * Converts text with right-to-left letters between logical order, in which it is read, and display
 * order, in which a page draws it. The forward way drops bidirectional controls, picks one
 * direction for the whole text and runs ICU line by line. The way back splits the text into
 * clusters, builds two guesses by reversing stretches of them, and prefers a guess that the
 * forward way turns into the input again. The index mapping repeats the forward steps on positions
 * instead of characters, so the two have to change together.
 */
#include "edit/text/rtl_order.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>

#include "base/utf8.hpp"
#include "edit/text/interpret_text.hpp"

namespace folionix::edit {
namespace {

// The loop advances by the length next_utf8 reports, so it relies on that length being above zero.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

// Directional marks, embeddings, overrides and isolates. The forward functions remove them before
// ICU runs, so they don't influence the order either.
bool is_bidi_control(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The characters at which the bidirectional algorithm itself ends a paragraph. Splitting at the
// same ones means ICU gets a single paragraph per call. CR LF counts as two separators with an
// empty line between them.
bool is_paragraph_separator(char32_t c) {
    return c == 0x0A || c == 0x0D || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// One paragraph through the bidirectional algorithm at a given level, mirrored glyphs included,
// since a page draws the mirrored bracket shapes.
std::u32string reorder_line(const std::u32string& line, bool rtl) {
    // ICU works on UTF-16, so a character above U+FFFF becomes a surrogate pair. 0xD7C0 is 0xD800
    // less 0x40, which takes off the 0x10000 offset in one step: U+1E900 gives 0xD7C0 + 0x7A =
    // 0xD83A and 0xDC00 | 0x100 = 0xDD00.
    std::u16string units;
    for (const char32_t c : line) {
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    // ICU keeps a pointer to the text, not a copy, so `units` must stay alive and unchanged until
    // the reordered text is written. The paragraph level is 1 for right-to-left and 0 for
    // left-to-right.
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(units.data()),
                  static_cast<int32_t>(units.size()), rtl ? 1 : 0, nullptr, &status);
    std::u16string visual(units.size() + 8, u'\0');
    const int32_t length =
        U_SUCCESS(status)
            ? ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(visual.data()),
                                   static_cast<int32_t>(visual.size()), UBIDI_DO_MIRRORING, &status)
            : 0;
    // One status runs through both calls, so a failure in either ends here and the line comes back
    // in logical order.
    if (U_FAILURE(status))
        return line;
    visual.resize(static_cast<std::size_t>(length));
    std::u32string out;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        const char16_t u = visual[i];
        // Joins a surrogate pair again: 0xD83A 0xDD00 gives 0x10000 + (0x3A << 10) + 0x100 =
        // U+1E900. A surrogate without its partner is passed on as it is.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < visual.size() && visual[i + 1] >= 0xDC00 &&
            visual[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((u - 0xD800) << 10) + (visual[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

// For each character of the line, its index in the line as reorder_line gives it.
std::vector<std::size_t> line_display_positions(const std::u32string& line, bool rtl) {
    std::vector<std::size_t> out(line.size());
    // Starting from each character's own index means a failed ICU call leaves positions that agree
    // with the unreordered line reorder_line returns in that case.
    for (std::size_t i = 0; i < line.size(); ++i) out[i] = i;
    std::u16string units;
    std::vector<std::size_t> unit_char;  // the character each UTF-16 unit belongs to
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
            unit_char.insert(unit_char.end(), {i, i});
        } else {
            units.push_back(static_cast<char16_t>(c));
            unit_char.push_back(i);
        }
    }
    if (units.empty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(units.data()),
                  static_cast<int32_t>(units.size()), rtl ? 1 : 0, nullptr, &status);
    std::vector<int32_t> visual_of_unit(units.size(), 0);
    if (U_SUCCESS(status))
        ubidi_getLogicalMap(bidi.get(), visual_of_unit.data(), &status);
    if (U_FAILURE(status))
        return out;
    // Units in display order, each naming its character: a character's place is that of its
    // first unit among them, counted in characters.
    std::vector<std::size_t> char_at_visual(units.size());
    // ICU's map leads from logical to display units, and this turns it round. With R and S as
    // right-to-left letters, the right-to-left line "RS1" has the map 2, 1, 0, so the display
    // order names characters 2, 1, 0.
    for (std::size_t u = 0; u < units.size(); ++u)
        char_at_visual[static_cast<std::size_t>(visual_of_unit[u])] = unit_char[u];
    std::vector<bool> placed(line.size(), false);
    std::size_t n = 0;
    for (const std::size_t c : char_at_visual) {
        // The second unit of a surrogate pair is passed over, so `n` counts characters and not
        // UTF-16 units.
        if (placed[c])
            continue;
        placed[c] = true;
        out[c] = n++;
    }
    return out;
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        base::append_utf8(out, c);
    return out;
}

std::string join(const std::vector<Cluster>& clusters) {
    std::string out;
    for (const Cluster& c : clusters)
        out += c.text;
    return out;
}

bool is_ltr_or_digit(CharClass k) {
    return k == CharClass::LtrLetter || k == CharClass::Digit;
}

// The end (exclusive) of a stretch starting at `start` that takes clusters while `takes` holds
// and ends after its last cluster of its own kind. With `split_ltr_digit`, neutrals between a
// left-to-right letter and a digit end it too.
template <typename Takes, typename OwnKind>
std::size_t stretch_end(const std::vector<Cluster>& clusters, std::size_t start, Takes takes,
                        OwnKind own_kind, bool split_ltr_digit) {
    // The cluster at `start` is taken to be of the stretch's own kind without a check; both
    // callers test it first.
    std::size_t last_own = start;
    bool neutral_since_own = false;
    for (std::size_t i = start + 1; i < clusters.size(); ++i) {
        const CharClass k = clusters[i].kind;
        if (!takes(k))
            break;
        if (!own_kind(k)) {
            neutral_since_own = true;
            continue;
        }
        // With the split on, "ab 12" ends after "ab", while "ab12" and "12 34" stay whole: the
        // first has no neutral between the kinds, the second has no change of kind.
        if (split_ltr_digit && neutral_since_own && k != clusters[last_own].kind &&
            is_ltr_or_digit(k) && is_ltr_or_digit(clusters[last_own].kind))
            break;
        last_own = i;
        neutral_since_own = false;
    }
    // Neutrals after the last own cluster stay outside, so the caller handles a trailing space or
    // bracket as part of the surrounding direction.
    return last_own + 1;
}

// Majority right-to-left: the clusters reversed, with left-to-right stretches turned back.
std::string rtl_candidate(const std::vector<Cluster>& stored, bool split_ltr_digit) {
    // With R, S and T as right-to-left letters, stored "ab 12 TSR" reverses to "RST 21 ba".
    // Unsplit, "21 ba" is turned back as one stretch and gives "RST ab 12"; split, each part is
    // turned back in its place and gives "RST 12 ab".
    std::vector<Cluster> reversed(stored.rbegin(), stored.rend());
    std::vector<Cluster> out;
    for (std::size_t i = 0; i < reversed.size();) {
        if (is_ltr_or_digit(reversed[i].kind)) {
            const std::size_t end = stretch_end(
                reversed, i, [](CharClass k) { return k != CharClass::RtlLetter; }, is_ltr_or_digit,
                split_ltr_digit);
            for (std::size_t j = end; j-- > i;)
                out.push_back(reversed[j]);
            i = end;
        } else {
            // Only clusters outside the left-to-right stretches are mirrored: stored "(SR)"
            // reverses to ")RS(" and becomes "(RS)".
            out.push_back(mirror_rtl_piece(reversed[i]));
            ++i;
        }
    }
    return join(out);
}

// Majority left-to-right: stored order, with right-to-left stretches reversed.
std::string ltr_candidate(const std::vector<Cluster>& stored, bool with_digits) {
    std::vector<Cluster> out;
    for (std::size_t i = 0; i < stored.size();) {
        if (stored[i].kind != CharClass::RtlLetter) {
            out.push_back(stored[i]);
            ++i;
            continue;
        }
        // Whether a digit belongs to the stretch decides the guess. Stored "ab S1R" becomes "ab
        // R1S" with digits, but stays "ab S1R" without them, since S and R are then stretches of
        // one letter each.
        const auto takes = [with_digits](CharClass k) {
            return k == CharClass::RtlLetter || k == CharClass::Neutral ||
                   (with_digits && k == CharClass::Digit);
        };
        const auto own = [with_digits](CharClass k) {
            return k == CharClass::RtlLetter || (with_digits && k == CharClass::Digit);
        };
        const std::size_t end = stretch_end(stored, i, takes, own, false);
        for (std::size_t j = end; j-- > i;)
            out.push_back(mirror_rtl_piece(stored[j]));
        i = end;
    }
    return join(out);
}

std::string swap_brackets(std::string_view text) {
    std::string out;
    for (const char32_t c : code_points(text))
        base::append_utf8(out, bracket_partner(c).value_or(c));
    return out;
}

}  // namespace

// Each pair is listed both ways, so applying this twice gives the first character back.
// brackets_balanced dereferences the result for ) ] and }, so those cases must stay.
std::optional<char32_t> bracket_partner(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        case 0xAB:
            return 0xBB;
        case 0xBB:
            return 0xAB;
        default:
            return std::nullopt;
    }
}

// The Hebrew ranges leave gaps at U+05BE, U+05C0, U+05C3 and U+05C6, which are punctuation and
// form clusters of their own.
bool is_combining_mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF ||
           c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || c == 0xFB1E ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// The order of the tests matters: right-to-left letters are alphabetic too, so they must be
// recognised before the Unicode property makes every remaining alphabetic character left-to-right.
CharClass char_class(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return CharClass::Digit;
    if (is_rtl_letter(c))
        return CharClass::RtlLetter;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return CharClass::LtrLetter;
    if (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC))
        return CharClass::LtrLetter;
    return CharClass::Neutral;
}

std::vector<Cluster> split_clusters(std::string_view text) {
    std::vector<Cluster> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        std::string piece;
        base::append_utf8(piece, step.code_point);
        // A mark at the very start has no base to join, so it opens a cluster itself.
        if (!out.empty() && is_combining_mark(step.code_point))
            out.back().text += piece;
        else
            out.push_back(Cluster{std::move(piece), char_class(step.code_point)});
        pos += step.length;
    }
    return out;
}

Cluster mirror_rtl_piece(const Cluster& cluster) {
    if (cluster.text.empty())
        return cluster;
    const base::Utf8Step first = base::next_utf8(cluster.text, 0);
    const auto partner = bracket_partner(first.code_point);
    if (!partner)
        return cluster;
    Cluster out{{}, cluster.kind};
    base::append_utf8(out.text, *partner);
    // `first.length` is in bytes, so the marks after a two-byte « are kept whole.
    out.text += cluster.text.substr(first.length);
    return out;
}

bool rtl_majority(std::string_view text) {
    std::size_t rtl = 0;
    std::size_t ltr = 0;
    for (const char32_t c : code_points(text)) {
        // Only base letters vote, so a word with vowel signs weighs the same as one without. A tie
        // counts as left-to-right.
        if (is_combining_mark(c))
            continue;
        const CharClass k = char_class(c);
        rtl += k == CharClass::RtlLetter;
        ltr += k == CharClass::LtrLetter;
    }
    return rtl > ltr;
}

bool brackets_balanced(std::string_view text) {
    std::u32string stack;
    for (const char32_t c : code_points(text)) {
        if (c == '(' || c == '[' || c == '{') {
            stack.push_back(c);
        } else if (c == ')' || c == ']' || c == '}') {
            if (stack.empty() || stack.back() != *bracket_partner(c))
                return false;
            stack.pop_back();
        }
    }
    return stack.empty();
}

std::string logical_to_visual(std::string_view text) {
    std::u32string rest;
    bool any_rtl = false;
    for (const char32_t c : code_points(text)) {
        if (is_bidi_control(c))
            continue;
        rest.push_back(c);
        any_rtl = any_rtl || is_rtl_letter(c);
    }
    if (!any_rtl)
        return to_utf8(rest);
    // The direction is settled once for the whole text, so a mostly Latin line within a mostly
    // Hebrew text is still laid out right-to-left.
    const bool rtl = rtl_majority(to_utf8(rest));
    std::u32string out;
    std::u32string line;
    for (const char32_t c : rest) {
        if (is_paragraph_separator(c)) {
            out += reorder_line(line, rtl);
            out.push_back(c);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    out += reorder_line(line, rtl);
    return to_utf8(out);
}

std::vector<std::optional<std::size_t>> display_positions(std::string_view text) {
    const std::vector<char32_t> all = code_points(text);
    std::vector<std::optional<std::size_t>> out(all.size());
    std::u32string rest;
    std::vector<std::size_t> rest_index;  // the character of `all` each of `rest` is
    bool any_rtl = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (is_bidi_control(all[i]))
            continue;
        rest.push_back(all[i]);
        rest_index.push_back(i);
        any_rtl = any_rtl || is_rtl_letter(all[i]);
    }
    if (!any_rtl) {
        // Positions count only the characters kept: a control followed by "ab" gives none, 0, 1.
        for (std::size_t k = 0; k < rest.size(); ++k) out[rest_index[k]] = k;
        return out;
    }
    // As logical_to_visual reorders: line by line, each separator staying after its line.
    const bool rtl = rtl_majority(to_utf8(rest));
    std::size_t line_start = 0;
    // Positions within a line are shifted by the line's start. For "ab", a line feed and "RS", the
    // second line starts at 3, so R goes to 4 and S to 3.
    const auto place_line = [&](std::size_t end) {
        const std::u32string line = rest.substr(line_start, end - line_start);
        const std::vector<std::size_t> at = line_display_positions(line, rtl);
        for (std::size_t k = 0; k < at.size(); ++k) out[rest_index[line_start + k]] = line_start + at[k];
    };
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (!is_paragraph_separator(rest[k]))
            continue;
        place_line(k);
        out[rest_index[k]] = k;
        line_start = k + 1;
    }
    place_line(rest.size());
    return out;
}

std::string visual_to_logical(std::string_view text) {
    if (!has_rtl_letter(text))
        return std::string(text);
    const std::vector<Cluster> clusters = split_clusters(text);
    std::vector<std::string> candidates;
    if (rtl_majority(text)) {
        candidates.push_back(rtl_candidate(clusters, false));
        candidates.push_back(rtl_candidate(clusters, true));
    } else {
        candidates.push_back(ltr_candidate(clusters, true));
        candidates.push_back(ltr_candidate(clusters, false));
    }
    const std::string* fitting_balanced = nullptr;
    const std::string* fitting = nullptr;
    for (const std::string& candidate : candidates) {
        // The forward way drops controls, so stored text that holds one matches neither guess and
        // the choice falls to the first candidate.
        if (logical_to_visual(candidate) != text)
            continue;
        if (!fitting)
            fitting = &candidate;
        if (!fitting_balanced && brackets_balanced(candidate))
            fitting_balanced = &candidate;
    }
    // A guess that fits and has balanced brackets wins, then the first that fits, then the first
    // of all. The pointers lead into `candidates`, which must not change after the loop.
    const std::string& chosen =
        fitting_balanced ? *fitting_balanced : (fitting ? *fitting : candidates.front());
    // Handles pages that store brackets unmirrored: ")SR(" yields ")RS(", which fits but doesn't
    // balance, and swapping gives "(RS)". The swapped text is returned without another round-trip
    // test.
    if (!brackets_balanced(chosen)) {
        std::string swapped = swap_brackets(chosen);
        if (brackets_balanced(swapped))
            return swapped;
    }
    return chosen;
}

}  // namespace folionix::edit
