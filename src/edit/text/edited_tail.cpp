#include "edit/text/edited_tail.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/white_space.hpp"

namespace folionix::edit {
namespace {

bool continues_character(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

}  // namespace

std::optional<EditedTail> edited_tail(const TextBlock& block, const std::vector<TextRun>& runs,
                                      std::string_view new_text) {
    // Each line's place in the layout text and in the joined text, joined as grouping joins
    // them: trimmed, one space between, a line ending in a hyphen joined without it.
    std::vector<std::size_t> layout_starts;
    std::vector<std::size_t> text_starts;
    std::string joined;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = std::min(block.layout_text.find('\n', from), block.layout_text.size());
        const std::string_view line =
            base::trim_white_space(std::string_view(block.layout_text).substr(from, end - from));
        if (!text_starts.empty()) {
            if (!joined.empty() && joined.back() == '-')
                joined.pop_back();
            else
                joined.push_back(' ');
        }
        layout_starts.push_back(from);
        text_starts.push_back(joined.size());
        joined += line;
        if (end >= block.layout_text.size())
            break;
        from = end + 1;
    }
    if (joined != block.text || text_starts.size() != block.lines.size() || block.lines.size() < 2)
        return std::nullopt;

    const std::string_view old_text = block.text;
    std::size_t prefix = 0;
    while (prefix < old_text.size() && prefix < new_text.size() && old_text[prefix] == new_text[prefix])
        ++prefix;
    while (prefix > 0 && (continues_character(old_text, prefix) || continues_character(new_text, prefix)))
        --prefix;
    if (prefix == old_text.size() && prefix == new_text.size())
        return std::nullopt;
    std::size_t k = 0;
    while (k + 1 < text_starts.size() && text_starts[k + 1] <= prefix)
        ++k;
    // A line whose joined start is reached only by the separator before it may have lost it.
    if (k == 0 || text_starts[k] > prefix)
        return std::nullopt;

    EditedTail tail;
    TextBlock& t = tail.block;
    t = block;
    const std::size_t offset = layout_starts[k];
    t.text = block.text.substr(text_starts[k]);
    t.layout_text = block.layout_text.substr(offset);
    t.lines.assign(block.lines.begin() + static_cast<std::ptrdiff_t>(k), block.lines.end());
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
        if (!kept.contains(span.run) || span.start < offset)
            continue;
        span.start -= offset;
        span.end -= offset;
        t.run_spans.push_back(span);
    }
    // The tail's box: its own lines' left edge (a list item's lines stay indented past its
    // mark) and height, as far right as the paragraph reaches.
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
    tail.new_text = std::string(new_text.substr(text_starts[k]));

    const auto& upper = block.lines[block.lines.size() - 2];
    const auto& lower = block.lines.back();
    if (!upper.empty() && !lower.empty() && upper[0] < runs.size() && lower[0] < runs.size())
        tail.pitch = runs[upper[0]].origin[1] - runs[lower[0]].origin[1];
    return tail;
}

}  // namespace folionix::edit
