// How a justified or squeezed line of the styled paragraph reaches its edge: by its word spaces,
// by the gaps between a CJK line's characters, or by narrowing the spaces of a line that took its
// words by squeezing them.
#include <algorithm>
#include <functional>

#include "edit/text/styled_line_gaps.hpp"
#include "edit/text/text_encoder.hpp"

namespace folionix::edit::styled {

LetterGaps letter_gaps(const StyledLine& line, const Emitter& emit) {
    LetterGaps out;
    if (std::ranges::any_of(line.groups, [](const Group& g) { return g.shaped.has_value(); }))
        return out;
    for (const Group& group : line.groups) {
        const std::string text = emit.layout.text_of(group.first, group.last);
        const bool cjk = has_cjk_text(text);
        out.spread.push_back(cjk);
        out.count +=
            cjk ? static_cast<double>(characters_in(text)) : emit.stretchable_spaces(group);
    }
    if (std::ranges::none_of(out.spread, std::identity{})) {
        out = {};
        return out;
    }
    // The share after the line's last character would lie past the edge.
    if (out.spread.back())
        out.count -= 1;
    if (!(out.count > 0))
        out = {};
    return out;
}
std::optional<LineSpaces> line_spaces(const std::vector<Group>& groups, const Emitter& emit) {
    LineSpaces out;
    double sum = 0;
    for (const Group& group : groups) {
        const double count = emit.stretchable_spaces(group);
        double width = 0;
        if (count > 0) {
            const auto plain = emit.layout.plain_space(group);
            if (!plain)
                return std::nullopt;
            width = *plain;
        }
        out.count.push_back(count);
        out.width.push_back(width);
        out.total += count;
        sum += count * width;
    }
    if (!(out.total > 0))
        return std::nullopt;
    out.mean = sum / out.total;
    return out;
}

// What each group's spaces take to be `level` wide.
std::vector<double> stretches_to(const LineSpaces& spaces, double level) {
    std::vector<double> out;
    for (std::size_t g = 0; g < spaces.count.size(); ++g)
        out.push_back(spaces.count[g] > 0 ? level - spaces.width[g] : 0);
    return out;
}

// What each group's word spaces give up to take `over` off their line: the widest narrow first,
// to a width all then share, none below the least the line's rooms allow (spaces already at the
// producer's narrowest stay), and narrower ones (words carried from a tighter line) widen to it.
// Each gives up its room where that is not enough. The least is the line's: a space before a
// word of another face is that face's own, which the producer need not have set its words by.
std::vector<double> squeezes(const std::vector<Group>& groups, const LineSpaces& spaces,
                             double over) {
    // Spaces may narrow in groups where measure_room found one that may.
    std::optional<double> least;
    for (std::size_t n = 0; n < groups.size(); ++n) {
        if (spaces.count[n] > 0 && groups[n].space > 0)
            least = std::min(least.value_or(1e300), spaces.width[n] - groups[n].room);
    }
    const auto room = [&](std::size_t n) {
        return least && groups[n].space > 0 ? std::max(0.0, spaces.width[n] - *least) : 0.0;
    };
    double low = 1e300, high = 0;
    for (std::size_t n = 0; n < groups.size(); ++n) {
        if (spaces.count[n] > 0) {
            low = std::min(low, spaces.width[n] - room(n));
            high = std::max(high, spaces.width[n]);
        }
    }
    const auto given_at = [&](double level, std::size_t n) {
        return spaces.count[n] > 0 ? std::min(spaces.width[n] - level, room(n)) : 0.0;
    };
    const auto taken = [&](double level) {
        double sum = 0;
        for (std::size_t n = 0; n < groups.size(); ++n)
            sum += given_at(level, n) * spaces.count[n];
        return sum;
    };
    if (low > high || taken(low) <= over) {
        high = low;
    } else {
        for (int step = 0; step < 60; ++step) {
            const double middle = (low + high) / 2;
            (taken(middle) > over ? low : high) = middle;
        }
    }
    std::vector<double> out;
    for (std::size_t n = 0; n < groups.size(); ++n)
        out.push_back(given_at(high, n));
    return out;
}

}  // namespace folionix::edit::styled
