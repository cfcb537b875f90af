#include "edit/text/edited_tail.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/white_space.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/line_join.hpp"

namespace folionix::edit {
namespace {

bool continues_character(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

struct LineStarts {
    std::vector<std::size_t> layout;  // each line's start in the layout text
    std::vector<std::size_t> text;    // and in the joined text
    std::vector<std::string> hyphens;  // the hyphen each line ends in, when it joins a word across
    std::vector<bool> spaced;          // a space joins the line to the one before (not CJK text)
};

// Each line's place in the layout text and in the joined text, joined as grouping joins them:
// trimmed, one space between (none where CJK text meets), a line ending in a hyphen (or soft
// hyphen) joined without it. None when the paragraph's text is not its lines joined so.
std::optional<LineStarts> line_starts(const TextBlock& block) {
    LineStarts starts;
    std::string joined;
    LineJoiner joiner;
    std::size_t from = 0;
    while (true) {
        const std::size_t end =
            std::min(block.layout_text.find('\n', from), block.layout_text.size());
        const std::string_view line =
            base::trim_white_space(std::string_view(block.layout_text).substr(from, end - from));
        bool spaced = false;
        if (!starts.text.empty()) {
            switch (joiner.join(joined, line)) {
            case LineJoin::Hyphenated: {
                const std::size_t hyphen = joining_hyphen_length(joined);
                starts.hyphens.back() = joined.substr(joined.size() - hyphen);
                joined.resize(joined.size() - hyphen);
                break;
            }
            case LineJoin::Space:
                joined.push_back(' ');
                spaced = true;
                break;
            case LineJoin::Direct:
            case LineJoin::Compound: break;
            }
        }
        starts.spaced.push_back(spaced);
        starts.hyphens.emplace_back();
        starts.layout.push_back(from);
        starts.text.push_back(joined.size());
        joined += line;
        if (end >= block.layout_text.size())
            break;
        from = end + 1;
    }
    if (joined != block.text || starts.text.size() != block.lines.size())
        return std::nullopt;
    return starts;
}

// How many leading bytes the old and new text share, not ending inside a character.
std::size_t shared_prefix(std::string_view old_text, std::string_view new_text) {
    std::size_t prefix = 0;
    while (prefix < old_text.size() && prefix < new_text.size() &&
           old_text[prefix] == new_text[prefix])
        ++prefix;
    while (prefix > 0 &&
           (continues_character(old_text, prefix) || continues_character(new_text, prefix)))
        --prefix;
    return prefix;
}

// The line a change starting at `prefix` of the joined text begins in; none when the change
// starts in the separator before a line (which it may have taken away).
std::optional<std::size_t> line_of(const std::vector<std::size_t>& text_starts,
                                   std::size_t prefix) {
    std::size_t k = 0;
    while (k + 1 < text_starts.size() && text_starts[k + 1] <= prefix)
        ++k;
    if (text_starts[k] > prefix)
        return std::nullopt;
    return k;
}

// Where a change of a paragraph of two or more lines starts: the lines' starts, the line it
// begins in and its first changed character; none when nothing changed or the line can't be told.
struct ChangeStart {
    LineStarts starts;
    std::size_t line = 0;
    std::size_t prefix = 0;
};

std::optional<ChangeStart> change_start(const TextBlock& block, std::string_view new_text) {
    auto starts = line_starts(block);
    if (!starts || block.lines.size() < 2)
        return std::nullopt;
    const std::size_t prefix = shared_prefix(block.text, new_text);
    if (prefix == block.text.size() && prefix == new_text.size())
        return std::nullopt;
    const auto k = line_of(starts->text, prefix);
    if (!k)
        return std::nullopt;
    return ChangeStart{std::move(*starts), *k, prefix};
}

// The block's lines [first, last), which lie at [offset, layout_end) of its layout text, as a
// block of their own saying `text`: their runs and spans, their own left edge (a list item's
// lines stay indented past its mark) and height, as far right as the paragraph reaches.
std::optional<TextBlock> cut_lines(const TextBlock& block, const std::vector<TextRun>& runs,
                                   std::size_t first, std::size_t last, std::size_t offset,
                                   std::size_t layout_end, std::string text) {
    TextBlock t = block;
    t.text = std::move(text);
    t.layout_text = block.layout_text.substr(offset, layout_end - offset);
    t.lines.assign(block.lines.begin() + static_cast<std::ptrdiff_t>(first),
                   block.lines.begin() + static_cast<std::ptrdiff_t>(last));
    std::set<std::size_t> kept;
    for (const auto& line : t.lines)
        kept.insert(line.begin(), line.end());
    t.runs.clear();
    for (const std::size_t r : block.runs) {
        if (kept.contains(r))
            t.runs.push_back(r);
    }
    t.run_spans.clear();
    for (RunSpan span : block.run_spans) {
        if (!kept.contains(span.run) || span.start < offset || span.end > layout_end)
            continue;
        span.start -= offset;
        span.end -= offset;
        t.run_spans.push_back(span);
    }
    double left = std::numeric_limits<double>::infinity();
    double low = left;
    double high = -low;
    for (const std::size_t r : t.runs) {
        if (r >= runs.size())
            return std::nullopt;
        left = std::min(left, runs[r].bounds[0]);
        low = std::min(low, runs[r].bounds[1]);
        high = std::max(high, runs[r].bounds[3]);
    }
    if (!(low <= high) || !(left < block.bounds[2]))
        return std::nullopt;
    t.bounds = {left, low, block.bounds[2], high};
    return t;
}

}  // namespace

std::optional<EditedTail> edited_tail(const TextBlock& block, const std::vector<TextRun>& runs,
                                      std::string_view new_text) {
    const auto change = change_start(block, new_text);
    if (!change || change->line == 0)
        return std::nullopt;
    const LineStarts& starts = change->starts;
    const std::size_t k = change->line;

    EditedTail tail;
    auto cut = cut_lines(block, runs, k, block.lines.size(), starts.layout[k],
                         block.layout_text.size(), block.text.substr(starts.text[k]));
    if (!cut)
        return std::nullopt;
    tail.block = std::move(*cut);
    tail.new_text = std::string(new_text.substr(starts.text[k]));

    const auto& upper = block.lines[block.lines.size() - 2];
    const auto& lower = block.lines.back();
    if (!upper.empty() && !lower.empty() && upper[0] < runs.size() && lower[0] < runs.size())
        tail.pitch = runs[upper[0]].origin[1] - runs[lower[0]].origin[1];
    return tail;
}

std::optional<EditedLines> edited_lines(const TextBlock& block, const std::vector<TextRun>& runs,
                                        std::string_view new_text, std::size_t count) {
    const auto change = count == 0 ? std::nullopt : change_start(block, new_text);
    if (!change)
        return std::nullopt;
    const std::string_view old_text = block.text;
    const std::size_t prefix = change->prefix;
    const LineStarts& starts = change->starts;
    const std::size_t k = change->line;
    // A change starting right at a line's start may as well be typed at the end of the line
    // before (" x" after its last word reads the same): that line is taken first.
    std::vector<std::size_t> candidates;
    if (k > 0 && starts.text[k] == prefix)
        candidates.push_back(k - 1);
    candidates.push_back(k);
    for (const std::size_t j : candidates) {
        const std::size_t next = j + count;  // the first line after them
        if (next > block.lines.size())
            continue;
        const bool last = next == block.lines.size();
        const std::size_t line_start = starts.text[j];
        // A line ending in a hyphen that joined a word across to the next line keeps that
        // hyphen, as the producer drew it (a soft hyphen stays one), and the piece of the word
        // before it; the next line its piece.
        const std::string_view hyphen = last ? std::string_view() : starts.hyphens[next - 1];
        const bool hyphenated = !hyphen.empty();
        const std::size_t line_end =
            last ? old_text.size() : starts.text[next] - (starts.spaced[next] ? 1 : 0);
        const std::string_view old_line = old_text.substr(line_start, line_end - line_start);
        const std::string_view before = old_text.substr(0, line_start);
        const std::string_view after = old_text.substr(line_end);
        if (new_text.size() < before.size() + after.size() || !new_text.starts_with(before) ||
            !new_text.ends_with(after))
            continue;
        std::string new_line(
            new_text.substr(line_start, new_text.size() - after.size() - line_start));
        // The space that joins the line to the one above is its break. One more it starts with
        // (the space after a word deleted at its start, beside the one the line above ends in)
        // would set the line a space in from its neighbours.
        if (j > 0 && starts.spaced[j]) {
            const std::size_t words = new_line.find_first_not_of(" \t");
            if (words != std::string::npos)
                new_line.erase(0, words);
        }
        std::string line_text(old_line);
        if (hyphenated) {
            const std::size_t space = old_line.rfind(' ');
            const std::string_view piece =
                space == std::string_view::npos ? old_line : old_line.substr(space);
            if (!new_line.ends_with(piece) || new_line.size() == piece.size())
                continue;
            new_line += hyphen;
            line_text += hyphen;
        }
        const std::size_t layout_end = last ? block.layout_text.size() : starts.layout[next] - 1;
        auto cut =
            cut_lines(block, runs, j, next, starts.layout[j], layout_end, std::move(line_text));
        if (!cut)
            return std::nullopt;
        EditedLines out;
        out.block = std::move(*cut);
        out.new_text = std::move(new_line);
        out.index = j;
        return out;
    }
    return std::nullopt;
}

std::optional<EditedLines> emptied_line(const TextBlock& block, const std::vector<TextRun>& runs,
                                        std::string_view new_text) {
    const auto starts = line_starts(block);
    if (!starts || block.lines.size() < 2)
        return std::nullopt;
    const std::string_view old_text = block.text;
    const std::size_t count = block.lines.size();
    for (std::size_t j = 0; j < count; ++j) {
        const bool last = j + 1 == count;
        const std::size_t words_end =
            last ? old_text.size() : starts->text[j + 1] - (starts->spaced[j + 1] ? 1 : 0);
        // The line's words and the space that joined it to the line before (to the one after,
        // for the first line); a line joined without a space is not cut out so.
        const bool spaced = j > 0 ? starts->spaced[j] : starts->spaced[1];
        if (!spaced)
            continue;
        const std::size_t from = j > 0 ? starts->text[j] - 1 : 0;
        const std::size_t to = j > 0 ? words_end : starts->text[1];
        if (from >= to || new_text.size() + (to - from) != old_text.size() ||
            !new_text.starts_with(old_text.substr(0, from)) ||
            !new_text.ends_with(old_text.substr(to)))
            continue;
        const std::size_t layout_end = last ? block.layout_text.size() : starts->layout[j + 1] - 1;
        auto cut = cut_lines(block, runs, j, j + 1, starts->layout[j], layout_end,
                             std::string(old_text.substr(starts->text[j], words_end - starts->text[j])));
        if (!cut)
            return std::nullopt;
        return EditedLines{std::move(*cut), std::string(), j};
    }
    return std::nullopt;
}

std::optional<JoinedLines> joined_lines(const TextBlock& block, std::string_view new_text) {
    const auto starts = line_starts(block);
    if (!starts || block.lines.size() < 2 || new_text.find('\n') != std::string_view::npos)
        return std::nullopt;
    const std::string_view old_text = block.text;
    const std::size_t prefix = shared_prefix(old_text, new_text);
    std::size_t suffix = 0;
    while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && (continues_character(old_text, old_text.size() - suffix) ||
                          continues_character(new_text, new_text.size() - suffix)))
        --suffix;
    const std::size_t old_end = old_text.size() - suffix;
    const std::size_t count = block.lines.size();
    const auto line_end = [&](std::size_t j) {
        return j + 1 < count ? starts->text[j + 1] - (starts->spaced[j + 1] ? 1 : 0)
                             : old_text.size();
    };
    for (std::size_t k = 0; k + 1 < count; ++k) {
        // The break between lines k and k + 1 is the space that joined them.
        const std::size_t separator = starts->text[k + 1] - 1;
        if (!starts->spaced[k + 1] || !starts->hyphens[k].empty() || prefix > separator ||
            old_end <= separator || prefix < starts->text[k] || old_end > line_end(k + 1))
            continue;
        const std::size_t first = starts->text[k];
        const std::size_t after = old_text.size() - line_end(k + 1);
        if (new_text.size() < first + after)
            return std::nullopt;
        JoinedLines out;
        out.index = k;
        out.text = std::string(new_text.substr(first, new_text.size() - after - first));
        if (prefix == separator && old_end == separator + 1)
            out.break_at = new_text.size() - suffix - first;
        return out;
    }
    return std::nullopt;
}

std::optional<TextBlock> line_block(const TextBlock& block, const std::vector<TextRun>& runs,
                                    std::size_t line) {
    const auto starts = line_starts(block);
    if (!starts || line >= block.lines.size())
        return std::nullopt;
    const bool last = line + 1 == block.lines.size();
    const std::size_t end =
        last ? block.text.size() : starts->text[line + 1] - (starts->spaced[line + 1] ? 1 : 0);
    const std::size_t layout_end = last ? block.layout_text.size() : starts->layout[line + 1] - 1;
    return cut_lines(block, runs, line, line + 1, starts->layout[line], layout_end,
                     block.text.substr(starts->text[line], end - starts->text[line]));
}

std::optional<std::string> text_without_line(const TextBlock& block, std::size_t line) {
    const auto starts = line_starts(block);
    if (!starts || line >= block.lines.size() || block.lines.size() < 2)
        return std::nullopt;
    const bool last = line + 1 == block.lines.size();
    const bool spaced = line > 0 ? starts->spaced[line] : starts->spaced[1];
    if (!spaced)
        return std::nullopt;
    const std::size_t words_end =
        last ? block.text.size() : starts->text[line + 1] - (starts->spaced[line + 1] ? 1 : 0);
    const std::size_t from = line > 0 ? starts->text[line] - 1 : 0;
    const std::size_t to = line > 0 ? words_end : starts->text[1];
    std::string out = block.text;
    out.erase(from, to - from);
    return out;
}

}  // namespace folionix::edit
