/*
 * Turns a text selection into character indices, and those into the text to copy or the boxes to
 * highlight. Both outcomes start from the same ascending index list, so they agree on what is
 * selected. A Range is one unbroken run and is handed on as start and end; other selections come
 * from a rectangle and are handed on as the full list.
 */
#include "ui/canvas/selected_text.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

std::vector<std::size_t> selected_chars(const TextSelection& selection, const render::PageText& text) {
    std::vector<std::size_t> chars;
    if (text.chars.empty()) return chars;
    if (selection.kind == TextSelection::Kind::Range) {
        const std::size_t last = text.chars.size() - 1;
        // The anchor may lie after the active end. With 8 characters, anchor 9 and active 4, low
        // is 4, last is 7 and the result is 4 to 7.
        const std::uint64_t low = std::min(selection.anchor, selection.active);
        // A span that starts past the page's characters (a selection older than the text)
        // selects nothing; one that ends past them stops at the last character.
        if (low > last) return chars;
        const std::size_t first = static_cast<std::size_t>(low);
        const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(
            std::max(selection.anchor, selection.active), last));
        for (std::size_t i = first; i <= end; ++i) chars.push_back(i);
        return chars;
    }
    const auto& r = selection.rect;
    return text.chars_in_rect({r[0], r[1]}, {r[2], r[3]});
}

std::optional<std::string> selected_text(const TextSelection& selection, const render::PageText& text) {
    const std::vector<std::size_t> chars = selected_chars(selection, text);
    if (chars.empty()) return std::nullopt;
    if (selection.kind == TextSelection::Kind::Range) {
        // The list holds inclusive indices, so the end moves one past the last: 4 to 7 becomes 4
        // and 8.
        return text.text_range(chars.front(), chars.back() + 1);
    }
    return text.selected_text(chars);
}

std::optional<std::string> selected_text(const DocumentTab& tab) {
    if (!tab.text_selection) return std::nullopt;
    const auto found = tab.page_texts.find(tab.text_selection->page);
    // An entry may exist with a null text, so both cases are checked before dereferencing.
    if (found == tab.page_texts.end() || !found->second) return std::nullopt;
    return selected_text(*tab.text_selection, *found->second);
}

std::vector<render::Box> selection_rects(const TextSelection& selection, const render::PageText& text) {
    const std::vector<std::size_t> chars = selected_chars(selection, text);
    if (chars.empty()) return {};
    if (selection.kind == TextSelection::Kind::Range) {
        return text.range_rects(chars.front(), chars.back() + 1);
    }
    return text.selection_rects(chars);
}

}  // namespace folionix::ui::canvas
