#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui::comments {

// What the comment filter reads of a comment (the comment record belongs to the annotations).
struct CommentView {
    std::optional<std::string> id;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> author;
    std::optional<std::string> text;
    std::optional<std::string> state;
    std::optional<std::array<double, 3>> colour;  // red, green, blue in 0..1
    std::string kind_label;                      // the kind's display name
};

// The comments panel's narrowing: a search text and the values hidden by its filter menus.
struct CommentFilter {
    std::optional<std::string> search;
    std::vector<std::string> hidden_kinds;
    std::vector<std::string> hidden_authors;
    std::vector<std::string> hidden_statuses;
    std::vector<std::string> hidden_colours;
    std::vector<std::string> hidden_check_states;
};

// Whether a comment's author, text or kind contains the search text, ignoring case.
using SearchMatch = std::function<bool(const CommentView&, const std::string&)>;

// The comments whose in-reply-to id equals this id, in list order.
std::vector<const CommentView*> replies_of(const std::vector<CommentView>& list,
                                           const std::string& id);

// "None" without a review reply; the last review state (not "Marked"/"Unmarked") otherwise.
std::string review_status(const std::vector<CommentView>& list, const CommentView& comment);
// "Checked" when the last "Marked"/"Unmarked" reply says "Marked", else "Unchecked".
std::string check_state(const std::vector<CommentView>& list, const CommentView& comment);
// Six upper-case hex digits, components truncated after scaling to 0..255; empty without colour.
std::string colour_key(const CommentView& comment);

// The comments that pass the filter, replies never on their own, in list order.
std::vector<const CommentView*> passing(const std::vector<CommentView>& list,
                                       const CommentFilter& filter, const SearchMatch& matches);

}  // namespace folionix::ui::comments
