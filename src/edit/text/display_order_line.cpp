/*
 * Puts a logical line into display order and keeps the mapping needed to translate back.
 * display_order_line pairs each displayed character with a logical one, carrying space widenings
 * and letter ranks along; if the pairing fails, the line comes back unchanged.
 * logical_letter_starts later uses those ranks to return positions measured along the displayed
 * line to logical order.
 */
#include "edit/text/display_order_line.hpp"

#include <optional>

#include "base/utf8.hpp"
#include "edit/text/rtl_order.hpp"

namespace folionix::edit {

DisplayOrderLine display_order_line(std::string_view text, const std::vector<double>& extras) {
    std::vector<char32_t> logical;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        logical.push_back(step.code_point);
        at += step.length;
    }
    // Letters are numbered 0, 1, 2 and so on here, so logical_letter_starts works on an
    // unreordered line too.
    const auto as_it_is = [&] {
        DisplayOrderLine out{std::string(text), extras, {}};
        std::size_t letters = 0;
        for (const char32_t c : logical) {
            if (c != U' ')
                out.letter_of.push_back(letters++);
        }
        return out;
    };
    const std::string shown = logical_to_visual(text);
    if (shown == text)
        return as_it_is();
    const std::vector<std::optional<std::size_t>> at = display_positions(text);
    std::vector<char32_t> shown_chars;
    for (std::size_t pos = 0; pos < shown.size();) {
        const base::Utf8Step step = base::next_utf8(shown, pos);
        shown_chars.push_back(step.code_point);
        pos += step.length;
    }
    // Each displayed character's logical one; the logical ranks of spaces and of the rest.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    // A displayed place that no logical character claims stays `none`, which forces the fallback
    // below.
    std::vector<std::size_t> from(shown_chars.size(), none);
    std::vector<std::size_t> rank(logical.size(), 0);
    std::size_t spaces = 0, letters = 0;
    for (std::size_t i = 0; i < logical.size(); ++i) {
        // Spaces and letters count separately: in "a b" the space has rank 0 and b has rank 1.
        rank[i] = logical[i] == U' ' ? spaces++ : letters++;
        if (at[i] && *at[i] < from.size())
            from[*at[i]] = i;
    }
    // The ranks of spaces index `extras` below, so the counts must agree first.
    if (spaces != extras.size())
        return as_it_is();
    DisplayOrderLine out{shown, {}, {}};
    for (std::size_t v = 0; v < from.size(); ++v) {
        const std::size_t i = from[v];
        // Every character shown stands for one of the line's, spaces for spaces.
        if (i == none || (logical[i] == U' ') != (shown_chars[v] == U' '))
            return as_it_is();
        if (logical[i] == U' ')
            out.extras.push_back(extras[rank[i]]);
        else
            out.letter_of.push_back(rank[i]);
    }
    return out;
}

std::vector<double> logical_letter_starts(const DisplayOrderLine& line,
                                          const std::vector<double>& shown_starts) {
    // An empty result tells the caller that the starts don't match the line's letters one to one.
    if (shown_starts.size() != line.letter_of.size())
        return {};
    std::vector<double> out(shown_starts.size(), 0);
    for (std::size_t k = 0; k < shown_starts.size(); ++k) {
        // A rank can exceed the shown count when some logical letter has no displayed place.
        if (line.letter_of[k] >= out.size())
            return {};
        // letter_of {2, 1, 0} with starts {0, 5, 9} gives {9, 5, 0}.
        out[line.letter_of[k]] = shown_starts[k];
    }
    return out;
}

}  // namespace folionix::edit
