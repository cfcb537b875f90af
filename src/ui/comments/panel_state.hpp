#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/comments/comment_filter.hpp"

namespace folionix::ui::comments {

// A comment's address in the interface: its page and its position among the page's annotations.
using CommentKey = std::pair<std::uint64_t, std::uint64_t>;

enum class SortKey : std::uint8_t { Page, Author, Date, Type, Colour };

// The inline edit of a card's text: the card and the text typed so far (none once it ended).
struct CardEdit {
    CommentKey key{};
    std::optional<std::string> text;
};

// The comments page of one document: what it shows and the work in progress on its cards. Lives
// with the window, never saved.
struct PanelState {
    CommentFilter filter;  // its search is present while the search field is open
    std::vector<std::uint64_t> collapsed_pages;
    SortKey sort_key = SortKey::Page;
    std::string reply_text;
    CardEdit editing;
    bool focus_search = false;  // one frame: the search field takes the keyboard
    // Requests the host carries out after the frame.
    std::optional<CommentKey> properties_request;
    std::optional<CommentKey> make_default_request;
    std::optional<std::pair<CommentKey, bool>> attachment_request;  // true: open in a tab
};

// At least one of the five hidden lists holds a value (the search does not count).
bool filter_active(const CommentFilter& filter);
// Empties the five hidden lists; the search stays.
void show_all(CommentFilter& filter);
// Adds the value to the list when it is not there, else takes it out.
void toggle_hidden(std::vector<std::string>& list, const std::string& value);

}  // namespace folionix::ui::comments
