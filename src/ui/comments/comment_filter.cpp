/*
 * Turns a flat list of comments into lookup tables and walks it for the comments that a filter
 * lets through. index_comments groups replies under the comment they answer and derives a status,
 * check state, colour key and top-level flag for each entry. PassingWalk then tests one position
 * after another against those tables, and passing drains such a walk into a vector. Index and list
 * are parallel: position i means the same comment in both, so a changed list needs a new index.
 */
#include "ui/comments/comment_filter.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

namespace folionix::ui::comments {

namespace {

bool is_check_state(const std::string& state) { return state == "Marked" || state == "Unmarked"; }

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Truncates instead of rounding: 0.5 scales to 127.5 and gives 127, or 7F. Values outside 0..1 end
// at 0 or 255. A NaN passes through the clamp unchanged, and casting it to int would be undefined,
// so it becomes 0.
int component_byte(double value) {
    const double scaled = std::clamp(value * 255.0, 0.0, 255.0);
    return std::isnan(scaled) ? 0 : static_cast<int>(scaled);
}

}  // namespace

std::vector<const CommentView*> replies_of(const std::vector<CommentView>& list,
                                           const std::string& id) {
    std::vector<const CommentView*> replies;
    for (const CommentView& c : list) {
        if (c.in_reply_to && *c.in_reply_to == id) replies.push_back(&c);
    }
    return replies;
}

std::string colour_key(const CommentView& comment) {
    // The empty key keeps "no colour" apart from black, which is 000000, and lets a hidden list
    // name uncoloured comments.
    if (!comment.colour) return "";
    const auto& [r, g, b] = *comment.colour;
    return fmt::format("{:02X}{:02X}{:02X}", component_byte(r), component_byte(g), component_byte(b));
}

CommentIndex index_comments(const std::vector<CommentView>& list) {
    CommentIndex index;
    index.replies.resize(list.size());
    // The keys are views into the strings of the list, valid because the list stays untouched
    // until this function returns.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_parent;
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].in_reply_to) by_parent[*list[i].in_reply_to].push_back(i);
        if (list[i].id) names.insert(*list[i].id);
    }
    index.top_level.reserve(list.size());
    for (const CommentView& c : list) {
        // Needs the complete set of names, since a reply may stand before its parent in the list.
        index.top_level.push_back(!c.in_reply_to || !names.contains(*c.in_reply_to));
    }
    index.statuses.reserve(list.size());
    index.check_states.reserve(list.size());
    index.colour_keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CommentView& c = list[i];
        if (c.id) {
            // Copied rather than moved, because two comments with the same id both receive the
            // replies to it.
            if (auto it = by_parent.find(*c.id); it != by_parent.end()) index.replies[i] = it->second;
        }
        std::optional<std::string> status;
        bool checked = false;
        // Later replies overwrite earlier ones, and the two kinds of state do not disturb each
        // other: "Accepted", "Marked", "Rejected" in list order give status "Rejected" and
        // "Checked".
        for (std::size_t r : index.replies[i]) {
            const std::optional<std::string>& state = list[r].state;
            if (!state) continue;
            if (is_check_state(*state)) {
                checked = *state == "Marked";
            } else {
                status = state;
            }
        }
        index.statuses.push_back(status.value_or("None"));
        index.check_states.push_back(checked ? "Checked" : "Unchecked");
        index.colour_keys.push_back(colour_key(c));
    }
    return index;
}

// The tests in their order; the first that fails ends them.
bool PassingWalk::passes(std::size_t i) const {
    const CommentView& c = list_[i];
    if (!index_.top_level[i]) return false;
    if (filter_.search) {
        bool found = matches_(c, *filter_.search);
        // A hit in a direct reply keeps the parent's card. Once something is found, the remaining
        // replies are not searched.
        for (std::size_t r : index_.replies[i]) found = found || matches_(list_[r], *filter_.search);
        if (!found) return false;
    }
    if (contains(filter_.hidden_kinds, c.kind_label)) return false;
    if (contains(filter_.hidden_authors, c.author.value_or(""))) return false;
    if (contains(filter_.hidden_statuses, index_.statuses[i])) return false;
    if (contains(filter_.hidden_colours, index_.colour_keys[i])) return false;
    return !contains(filter_.hidden_check_states, index_.check_states[i]);
}

std::optional<std::size_t> PassingWalk::next() {
    while (at_ < list_.size()) {
        // Moves on before the test, so the next call starts behind the position returned here;
        // after the end, further calls keep returning nothing.
        const std::size_t i = at_++;
        if (passes(i)) return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> passing(const std::vector<CommentView>& list, const CommentIndex& index,
                                 const CommentFilter& filter, const SearchMatch& matches) {
    std::vector<std::size_t> shown;
    PassingWalk walk(list, index, filter, matches);
    while (const std::optional<std::size_t> i = walk.next()) shown.push_back(*i);
    return shown;
}

}  // namespace folionix::ui::comments
