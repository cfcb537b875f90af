/*
 * Prepares comments for the side panel: which cards show, in what order, under which group text,
 * and what the filter offers. comment_table comes first, since the card functions work on its
 * parallel lists, where one index means the same comment throughout. Cards are passed around as
 * those indexes, not as positions in the shown list. The page and header counts work on the plain
 * comments instead, and the rest names colours and places new notes.
 */
#include "ui/comments/card_order.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "i18n/interface_labels.hpp"
#include "ui/comments/comment_kinds.hpp"

namespace folionix::ui::comments {
namespace {

// Also true for an empty string, so an empty search is dropped just like a blank one.
bool only_white_space(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

}  // namespace

CommentTable comment_table(std::vector<annot::Comment> comments) {
    CommentTable table;
    table.views.reserve(comments.size());
    for (const annot::Comment& c : comments) table.views.push_back(comment_view(c));
    // The index is built from the finished views, and the comments are moved only after the loop
    // that reads them.
    table.index = index_comments(table.views);
    table.comments = std::move(comments);
    return table;
}

std::vector<std::size_t> shown_cards(const CommentTable& table, const PanelState& state) {
    // Works on a copy, so dropping a blank search leaves the panel's own state as the user typed
    // it.
    CommentFilter filter = state.filter;
    if (filter.search && only_white_space(*filter.search)) filter.search.reset();
    std::vector<std::size_t> shown =
        passing(table.views, table.index, filter,
                [](const CommentView& c, const std::string& q) { return comment_matches(c, q); });
    // Computes each key once, sorts the pairs, then writes the indexes back. The sort is stable,
    // so cards with equal keys keep the order the filter gave. Descending swaps the operands
    // rather than reversing the result, which keeps ties in that order as well.
    const auto by = [&](auto key, bool descending = false) {
        std::vector<std::pair<decltype(key(0)), std::size_t>> keyed;
        keyed.reserve(shown.size());
        for (std::size_t i : shown) keyed.emplace_back(key(i), i);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return descending ? b.first < a.first : a.first < b.first;
        });
        for (std::size_t n = 0; n < keyed.size(); ++n) shown[n] = keyed[n].second;
    };
    switch (state.sort_key) {
        case SortKey::Page: break;
        // Lower case puts "anna" beside "Anna"; a missing author counts as empty text and sorts
        // first.
        case SortKey::Author:
            by([&](std::size_t i) { return i18n::unicode_lower(table.views[i].author.value_or("")); });
            break;
        case SortKey::Date:
            // Newer PDF dates compare greater; comments without a date go last.
            by([&](std::size_t i) {
                   // The flag leads the pair, so in descending order true comes before false
                   // whatever the text is.
                   const auto& m = table.comments[i].modified;
                   return std::pair{m.has_value(), m.value_or("")};
               },
               true);
            break;
        case SortKey::Type: by([&](std::size_t i) { return table.views[i].kind_label; }); break;
        case SortKey::Colour: by([&](std::size_t i) { return table.index.colour_keys[i]; }); break;
    }
    return shown;
}

// No value means the order has no groups. A missing author and an empty one share a text.
std::optional<std::string> group_text(const CommentTable& table, std::size_t card, SortKey key) {
    switch (key) {
        case SortKey::Author: {
            const auto& author = table.views[card].author;
            return author && !author->empty() ? *author : std::string("Unknown author");
        }
        case SortKey::Type: return table.views[card].kind_label;
        case SortKey::Colour: {
            const std::string& k = table.index.colour_keys[card];
            return k.empty() ? std::string("No colour") : "#" + k;
        }
        case SortKey::Page:
        case SortKey::Date: return std::nullopt;
    }
    // Reached only by a value outside the enumeration.
    return std::nullopt;
}

std::vector<std::uint64_t> commented_pages(std::span<const annot::Comment> comments) {
    std::vector<std::uint64_t> pages;
    for (const annot::Comment& c : comments) pages.push_back(c.page);
    // unique drops only neighbouring repeats, so sorting must come first: 3, 1, 3 becomes 1, 3, 3
    // and then 1, 3.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

std::size_t top_level_on_page(std::span<const annot::Comment> comments, std::uint64_t page) {
    return static_cast<std::size_t>(std::count_if(comments.begin(), comments.end(), [&](const auto& c) {
        return c.page == page && !c.in_reply_to;
    }));
}

// Replies count here, unlike in top_level_on_page; entries that carry a state don't.
std::size_t header_count(std::span<const annot::Comment> comments) {
    return static_cast<std::size_t>(
        std::count_if(comments.begin(), comments.end(), [](const auto& c) { return !c.state; }));
}

FilterChoices filter_choices(const CommentTable& table) {
    FilterChoices choices;
    for (std::size_t i = 0; i < table.views.size(); ++i) {
        const CommentView& c = table.views[i];
        // Replies add no choices of their own.
        if (!table.index.top_level[i]) continue;
        choices.kinds.push_back(c.kind_label);
        choices.authors.push_back(c.author.value_or(""));
        const std::string& key = table.index.colour_keys[i];
        // The first comment with a key supplies the colour shown for it; later ones with the same
        // key are ignored.
        const bool seen = std::any_of(choices.colours.begin(), choices.colours.end(),
                                      [&](const auto& entry) { return entry.first == key; });
        if (!seen) choices.colours.emplace_back(key, c.colour);
    }
    for (auto* list : {&choices.kinds, &choices.authors}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    std::stable_sort(choices.colours.begin(), choices.colours.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return choices;
}

std::span<const ColourPreset> colour_presets() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<ColourPreset, 10> presets{{
        {"Yellow", {1, 0.94, 0}},
        {"Orange", {1, 0.54, 0}},
        {"Red", {0.89, 0.13, 0.13}},
        {"Pink", {1, 0.37, 0.64}},
        {"Purple", {0.54, 0.25, 0.82}},
        {"Blue", {0, 0.47, 0.84}},
        {"Light blue", {0.36, 0.75, 0.98}},
        {"Green", {0.18, 0.62, 0.36}},
        {"Gray", {0.5, 0.5, 0.5}},
        {"Black", {0, 0, 0}},
    }};
    return presets;
}

std::string colour_name(const std::optional<std::array<double, 3>>& colour, const std::string& key) {
    if (!colour) return key.empty() ? "No colour" : "#" + key;
    for (const ColourPreset& p : colour_presets()) {
        bool near = true;
        // Each channel must be less than 0.02 away: 0.90, 0.13, 0.12 differs from Red by 0.01, 0
        // and 0.01 and gets its name. The first preset that fits wins.
        for (std::size_t c = 0; c < 3; ++c) near = near && std::abs((*colour)[c] - p.rgb[c]) < 0.02;
        if (near) return std::string(p.name);
    }
    return "#" + key;
}

std::vector<std::size_t> text_replies(const CommentTable& table, std::size_t card) {
    std::vector<std::size_t> out;
    for (std::size_t r : table.index.replies[card]) {
        // Replies that carry a state are left out, as they record a status rather than text.
        if (!table.views[r].state) out.push_back(r);
    }
    return out;
}

// Places the note 44 from the right and 24 from the top of the displayed page, then maps that
// point back into the unrotated box. For an upright box of 0, 0, 612, 792 shown at that size, the
// result is about 568, 768.
std::array<double, 2> new_note_point(std::array<float, 4> box, float w, float h, int rotation) {
    const float fx = (w - 44.0f) / std::max(w, 0.001f);
    const float fy = 24.0f / std::max(h, 0.001f);
    float u = fx, v = fy;
    // Adding 360 before the second remainder brings negative angles into range: -90 becomes 270.
    switch (((rotation % 360) + 360) % 360) {
        // On a page turned by 90 degrees, moving down the display moves right in the box, and
        // moving right moves up, hence the swapped and flipped fractions.
        case 90: u = fy; v = 1 - fx; break;
        case 180: u = 1 - fx; v = 1 - fy; break;
        case 270: u = 1 - fy; v = fx; break;
        default: break;
    }
    const float x = box[0] + (box[2] - box[0]) * u;
    // v grows downward from the top edge while user space grows upward, so it is subtracted.
    const float y = box[3] - (box[3] - box[1]) * v;
    return {x, y};
}

}  // namespace folionix::ui::comments
