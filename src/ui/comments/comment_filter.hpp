#pragma once

#include <array>
#include <cstddef>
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
    std::optional<std::string> modified;          // the stored PDF date
    std::optional<std::array<double, 3>> colour;  // red, green, blue in 0..1
    std::string kind_label;                      // the kind's display name
};

// The comments panel's narrowing: a search text and the values hidden by its filter menus.
struct CommentFilter {
    std::optional<std::string> search{};
    std::vector<std::string> hidden_kinds{};
    std::vector<std::string> hidden_authors{};
    std::vector<std::string> hidden_statuses{};
    std::vector<std::string> hidden_colours{};
    std::vector<std::string> hidden_check_states{};
};

// Whether a comment's author, text or kind contains the search text, ignoring case.
using SearchMatch = std::function<bool(const CommentView&, const std::string&)>;

// The comments whose in-reply-to id equals this id, in list order.
std::vector<const CommentView*> replies_of(const std::vector<CommentView>& list,
                                           const std::string& id);

// Six upper-case hex digits, components truncated after scaling to 0..255; empty without colour.
std::string colour_key(const CommentView& comment);

// What the filter and the cards need of every comment, worked out in one pass over the list, so
// that a panel of thousands of comments does not scan the list once per card each frame.
struct CommentIndex {
    std::vector<std::vector<std::size_t>> replies;  // the direct replies of each, in list order
    // "None" without a review reply, else the last review state (not "Marked"/"Unmarked").
    std::vector<std::string> statuses;
    // "Checked" when the last "Marked"/"Unmarked" reply says "Marked", else "Unchecked".
    std::vector<std::string> check_states;
    std::vector<std::string> colour_keys;           // colour_key of each
    // Not a reply, or a reply to a comment that is not in the list: listed as a card itself.
    std::vector<bool> top_level;
};
CommentIndex index_comments(const std::vector<CommentView>& list);

// The filter's walk over a comment list: each call of next() goes on from where the last one
// stopped and gives the position of the next comment that passes, or nothing at the end. The
// list, index, filter and search must outlive the walk.
class PassingWalk {
public:
    PassingWalk(const std::vector<CommentView>& list, const CommentIndex& index,
                const CommentFilter& filter, const SearchMatch& matches)
        : list_(list), index_(index), filter_(filter), matches_(matches) {}
    std::optional<std::size_t> next();

private:
    bool passes(std::size_t i) const;

    const std::vector<CommentView>& list_;
    const CommentIndex& index_;
    const CommentFilter& filter_;
    const SearchMatch& matches_;
    std::size_t at_ = 0;
};

// The positions in the list of the comments that pass the filter, in list order: replies come
// with the comment they answer, and stand on their own only when it is not in the list.
std::vector<std::size_t> passing(const std::vector<CommentView>& list, const CommentIndex& index,
                                 const CommentFilter& filter, const SearchMatch& matches);

}  // namespace folionix::ui::comments
