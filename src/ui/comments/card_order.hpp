#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/comments/comment_filter.hpp"
#include "ui/comments/panel_state.hpp"

// Which cards the comments page lists, in what order and under which group headers.
namespace folionix::ui::comments {

// The comments of the document as the filter reads them, with their index, kept for one
// revision of the document.
struct CommentTable {
    std::vector<annot::Comment> comments;
    std::vector<CommentView> views;
    CommentIndex index;
};
CommentTable comment_table(std::vector<annot::Comment> comments);

// The positions of the cards shown, filtered and stably sorted by the key. A search of only white
// space filters nothing.
std::vector<std::size_t> shown_cards(const CommentTable& table, const PanelState& state);

// The group header above a card under a sort key other than Page ("Unknown author", the kind,
// "#FFEF00", "No colour"; English); none under Date.
std::optional<std::string> group_text(const CommentTable& table, std::size_t card, SortKey key);

// The pages that hold a comment (replies included), ascending: "Collapse all pages".
std::vector<std::uint64_t> commented_pages(std::span<const annot::Comment> comments);

// Top-level comments on a page, shown or not.
std::size_t top_level_on_page(std::span<const annot::Comment> comments, std::uint64_t page);

// The panel header's count: every comment but state replies.
std::size_t header_count(std::span<const annot::Comment> comments);

// The distinct values the filter menu offers, from top-level comments, ascending.
struct FilterChoices {
    std::vector<std::string> kinds;
    std::vector<std::string> authors;  // "" for comments without author
    std::vector<std::pair<std::string, std::optional<std::array<double, 3>>>> colours;
};
FilterChoices filter_choices(const CommentTable& table);

// The named colours of comments, in the order a colour is matched against them.
struct ColourPreset {
    std::string_view name;
    std::array<double, 3> rgb;
};
std::span<const ColourPreset> colour_presets();

// The name of a comment colour preset within 0.02 of the colour, else "#" and its key; "No
// colour" without one. English.
std::string colour_name(const std::optional<std::array<double, 3>>& colour, const std::string& key);

// The replies without a state, in list order.
std::vector<std::size_t> text_replies(const CommentTable& table, std::size_t card);

// Where "Add a comment" puts its note: 44 points from the right and 24 from the top of the page
// as shown, in user space of a page whose box is (x0, y0)-(x1, y1), shown w × h, turned by
// `rotation` degrees.
std::array<double, 2> new_note_point(std::array<float, 4> box, float w, float h, int rotation);

}  // namespace folionix::ui::comments
