#include "ui/comments/comment_filter.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace folionix::ui::comments {

namespace {

bool is_check_state(const std::string& state) { return state == "Marked" || state == "Unmarked"; }

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

int component_byte(double value) {
    const double scaled = std::clamp(value * 255.0, 0.0, 255.0);
    return std::isnan(scaled) ? 0 : static_cast<int>(scaled);
}

std::vector<const CommentView*> replies_to(const std::vector<CommentView>& list,
                                           const CommentView& comment) {
    if (!comment.id) return {};
    return replies_of(list, *comment.id);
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

std::string review_status(const std::vector<CommentView>& list, const CommentView& comment) {
    std::optional<std::string> last;
    for (const CommentView* reply : replies_to(list, comment)) {
        if (reply->state && !is_check_state(*reply->state)) last = reply->state;
    }
    return last ? *last : "None";
}

std::string check_state(const std::vector<CommentView>& list, const CommentView& comment) {
    bool checked = false;
    for (const CommentView* reply : replies_to(list, comment)) {
        if (reply->state && is_check_state(*reply->state)) checked = *reply->state == "Marked";
    }
    return checked ? "Checked" : "Unchecked";
}

std::string colour_key(const CommentView& comment) {
    if (!comment.colour) return "";
    const auto& [r, g, b] = *comment.colour;
    return fmt::format("{:02X}{:02X}{:02X}", component_byte(r), component_byte(g), component_byte(b));
}

std::vector<const CommentView*> passing(const std::vector<CommentView>& list,
                                       const CommentFilter& filter, const SearchMatch& matches) {
    std::vector<const CommentView*> shown;
    for (const CommentView& c : list) {
        if (c.in_reply_to) continue;
        if (filter.search) {
            bool found = matches(c, *filter.search);
            for (const CommentView* reply : replies_to(list, c)) {
                found = found || matches(*reply, *filter.search);
            }
            if (!found) continue;
        }
        if (contains(filter.hidden_kinds, c.kind_label)) continue;
        if (contains(filter.hidden_authors, c.author.value_or(""))) continue;
        if (contains(filter.hidden_statuses, review_status(list, c))) continue;
        if (contains(filter.hidden_colours, colour_key(c))) continue;
        if (contains(filter.hidden_check_states, check_state(list, c))) continue;
        shown.push_back(&c);
    }
    return shown;
}

}  // namespace folionix::ui::comments
