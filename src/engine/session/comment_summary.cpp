/*
 * Builds a plain-text listing of a document's comments and lays it out as a PDF. Top-level
 * comments are numbered per page, then sorted into the requested order, and each is written with
 * its contents and the replies to it. The engine method looks up the document, lists its comments
 * and passes both steps their input.
 */
#include "engine/session/comment_summary.hpp"

#include <fmt/format.h>

#include <vector>

#include "annot/comment_list.hpp"
#include "engine/commands/comment_replies.hpp"
#include "engine/output/text_pdf.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

namespace {

using SummaryEntry = SummaryEntryOf<annot::Comment>;

// Replies and state marks are kept out of the numbering; they reach the text through the reply
// listing instead.
bool is_top_level(const annot::Comment& comment) {
    return !comment.in_reply_to && !comment.state;
}

// Indents each line by four spaces and drops the \r of a CRLF ending. A final newline adds no
// blank line, while empty lines inside the text are kept.
void write_contents(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += "    ";
        out += line;
        out += '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::string comment_summary_text(std::string_view document_name,
                                 std::span<const annot::Comment> comments,
                                 CommentSummaryOrder order) {
    std::vector<SummaryEntry> entries;
    for (const annot::Comment& comment : comments) {
        if (!is_top_level(comment)) continue;
        // Numbering restarts when the page differs from the previous entry's, so comments must
        // arrive grouped by page: pages 0, 0, 1 give numbers 1, 2, 1.
        const bool same_page = !entries.empty() && entries.back().comment->page == comment.page;
        // Entries point into the caller's span, which must stay in place until the text is built.
        entries.push_back({same_page ? entries.back().number + 1 : 1, &comment});
    }
    // Sorting comes after numbering, so an entry keeps its page number in whichever order it is
    // shown.
    order_summary_entries(std::span<SummaryEntry>(entries), order);

    std::vector<ReplySource> replies;
    replies.reserve(comments.size());
    // Takes in every comment, including those skipped above, since they are the replies to be
    // found.
    for (const annot::Comment& c : comments)
        replies.push_back({c.author, c.contents, c.modified, c.name, c.in_reply_to, c.state});

    std::string out = fmt::format("Summary of Comments on {}\n", document_name);
    if (entries.empty()) out += "\nThis document has no comments.\n";
    std::optional<std::size_t> heading_page;
    for (const SummaryEntry& entry : entries) {
        const annot::Comment& c = *entry.comment;
        // An empty optional differs from any page, so the first entry gets a heading even on page
        // index 0.
        if (order == CommentSummaryOrder::Page && heading_page != c.page) {
            heading_page = c.page;
            out += fmt::format("\nPage {}\n", c.page + 1);
        }
        const std::string_view kind =
            annotation_kind_label(c.subtype, c.intent ? std::optional<std::string_view>(*c.intent)
                                                      : std::nullopt);
        if (order == CommentSummaryOrder::Page) {
            out += fmt::format("Number: {}  Author: {}  Subject: {}  Date: {}\n", entry.number,
                               c.author.value_or(""), kind, shown_date(c.modified));
        } else {
            out += fmt::format("Page {}, number {}  Author: {}  Subject: {}  Date: {}\n",
                               c.page + 1, entry.number, c.author.value_or(""), kind,
                               shown_date(c.modified));
        }
        if (c.contents) write_contents(out, *c.contents);
        // Replies are looked up by the comment's name, so a comment without one is written without
        // replies.
        if (c.name) write_comment_replies(out, replies, *c.name, 0);
    }
    return out;
}

Result<cos::SharedBuffer> Engine::summarize_comments(std::uint64_t id,
                                                     CommentSummaryOrder order) const {
    // An unknown id and a document that wasn't parsed give different errors; the second carries
    // the stored reason, or an empty one.
    const OpenDocument* doc = find(id);
    if (!doc) return std::unexpected(Error::no_such_document());
    if (!doc->document)
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    // A summary is asked for once: the whole listing read afresh, in its page-by-page order.
    const std::vector<annot::Comment> comments = annot::list_comments(*doc->document);
    const std::string text = comment_summary_text(doc->name, comments, order);
    return cos::make_buffer(
        text_pages_pdf(text, fmt::format("Summary of Comments on {}", doc->name)));
}

}  // namespace folionix::engine
