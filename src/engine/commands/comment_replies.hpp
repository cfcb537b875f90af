#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folionix::engine {

// What the comments summary reads of a comment to list its replies.
struct ReplySource {
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> date;
    std::optional<std::string> id;            // the comment's own identifier (NM)
    std::optional<std::string> in_reply_to;   // the identifier of the comment it answers
    std::optional<std::string> review_state;  // set on status replies, which are not listed
};

// A comment's modification date as the summary shows it: "2024-01-31 09:45", or the text as
// stored when it is no date; empty without one.
std::string shown_date(const std::optional<std::string>& date);

// Replies nested deeper than this are left out of the summary.
inline constexpr std::uint32_t kMaxReplyDepth = 64;

// Appends the replies to `parent_id`, each under an "Author: …  Subject: Reply  Date: …" line
// and indented by four spaces per level, with their own replies below them. Each comment is
// written at most once, so repeated or circular identifiers can't multiply the output.
void write_comment_replies(std::string& out, std::span<const ReplySource> comments,
                           std::string_view parent_id, std::uint32_t depth);

}  // namespace folionix::engine
