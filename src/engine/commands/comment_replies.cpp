/*
 * Writes the replies to a comment as indented text, depth first: each reply is followed by its own
 * replies before the next one at its level. The replies come as a flat list linked by identifiers,
 * and one set of written marks is shared by the whole descent.
 */
#include "engine/commands/comment_replies.hpp"

#include <vector>

#include "render/pdf_date.hpp"

namespace folionix::engine {
namespace {

// A line feed at the end adds no extra line, while an empty line in the middle is kept as
// indentation alone. A carriage return is dropped only right before a line feed.
void write_lines(std::string& out, const std::string& indent, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) {
            line.remove_suffix(1);
        }
        out += indent;
        out += line;
        out += '\n';
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

void write_level(std::string& out, std::span<const ReplySource> comments,
                 std::string_view parent_id, std::uint32_t depth, std::vector<bool>& written) {
    if (depth > kMaxReplyDepth)
        return;
    const std::string indent(4 * static_cast<std::size_t>(depth) + 4, ' ');
    for (std::size_t i = 0; i < comments.size(); ++i) {
        const ReplySource& c = comments[i];
        // A comment that answers nothing has no in_reply_to and never equals the parent. Skipping
        // a status reply also skips whatever answers it.
        if (written[i] || c.in_reply_to != parent_id || c.review_state)
            continue;
        // Marked before descending, so a comment whose replies lead back to it is not written
        // again.
        written[i] = true;
        out += indent;
        out += "Author: ";
        out += c.author.value_or("");
        out += "  Subject: Reply  Date: ";
        // The reply's date as the comment stores it.
        out += c.date.value_or("");
        out += '\n';
        if (c.contents)
            write_lines(out, indent, *c.contents);
        if (c.id)
            write_level(out, comments, *c.id, depth + 1, written);
    }
}

}  // namespace

std::string shown_date(const std::optional<std::string>& date) {
    return date ? render::parse_pdf_date(*date) : std::string();
}

void write_comment_replies(std::string& out, std::span<const ReplySource> comments,
                           std::string_view parent_id, std::uint32_t depth) {
    // The marks last for one call, so separate calls for the same parent each write its replies in
    // full.
    std::vector<bool> written(comments.size(), false);
    write_level(out, comments, parent_id, depth, written);
}

}  // namespace folionix::engine
