#include "cos/xref_table_walk.hpp"

#include "base/try.hpp"

#include "cos/parser.hpp"
#include "cos/xref_entry_line.hpp"
#include "cos/xref_limits.hpp"
#include "cos/xref_plain_entry.hpp"
#include "cos/xref_tokens.hpp"

namespace folionix::cos {
namespace {

// The plain reading looks at the entry, a line break of two bytes and the byte after it; nearer
// the end of the bytes an entry takes the tokenised reading.
constexpr std::uint64_t kPlainReadLength = kPlainEntryLength + 3;

bool plain_xref_entry(ByteView bytes, std::uint64_t at, XrefTableVisitor::Entry& entry) {
    if (bytes.size() - at < kPlainReadLength) {
        return false;
    }
    const std::optional<PlainXrefEntry> plain = read_plain_xref_entry(bytes, at);
    if (!plain) {
        return false;
    }
    entry.token_start = at;
    entry.generation_token = bytes.subspan(at + PlainXrefEntry::kGenerationStart, 5);
    entry.free = plain->free;
    entry.offset = plain->offset;
    return true;
}

// The line break after a plain entry is two bytes of white space followed by neither white space
// nor a comment, where skipping white space would stop: the next entry begins right after it.
// The plain reading left at least three bytes after the entry.
bool plain_line_break(ByteView bytes, std::uint64_t entry_end) {
    const std::uint8_t* p = bytes.data() + entry_end;
    return parser::is_whitespace(p[0]) && parser::is_whitespace(p[1]) &&
           !parser::is_whitespace(p[2]) && p[2] != '%';
}

// Any other entry, read token by token; its number is the caller's to set.
Result<XrefTableVisitor::Entry> tokenised_xref_entry(parser::Lexer& lexer) {
    XrefTableVisitor::Entry entry;
    entry.token_start = lexer.position();
    const ByteView offset_token = lexer.read_token();
    lexer.skip_whitespace();
    entry.generation_token = lexer.read_token();
    lexer.skip_whitespace();
    const std::string_view type = as_text(lexer.read_token());
    entry.free = type == "f";
    std::optional<std::uint64_t> offset;
    if (type == "n") {
        offset = parse_xref_decimal(offset_token, UINT64_MAX);
    }
    if (!entry.free && !offset) {
        return std::unexpected(Error::syntax("bad xref entry", lexer.position()));
    }
    entry.offset = offset.value_or(0);
    return entry;
}

}  // namespace

XrefTableVisitor::Step XrefTableVisitor::plain_run(const PlainRun& run, ByteView bytes) {
    for (std::uint32_t k = 0; k < run.count; ++k) {
        Entry entry;
        entry.number = run.first_number + k;
        (void)plain_xref_entry(bytes, run.at + k * kPlainLineLength, entry);
        if (this->entry(entry) == Step::Decline) {
            return Step::Decline;
        }
    }
    return Step::Continue;
}

Result<std::optional<Dictionary>> walk_xref_table(parser::Lexer& lexer, XrefTableVisitor& visitor) {
    using Step = XrefTableVisitor::Step;
    for (;;) {
        lexer.skip_whitespace();
        if (lexer.expect_keyword("trailer")) {
            Object trailer = FOLIONIX_TRY(parser::parse_object(lexer, 0));
            Dictionary* dict = trailer.as_dict();
            if (!dict) {
                return std::unexpected(
                    Error::syntax("trailer is not a dictionary", lexer.position()));
            }
            return std::optional(std::move(*dict));
        }

        // Both halves of the header are attempted, so the error stands after both.
        auto first = parser::parse_object(lexer, 0);
        auto count = parser::parse_object(lexer, 0);
        if (!first || !count || first->kind() != Kind::Integer || count->kind() != Kind::Integer) {
            return std::unexpected(Error::syntax("bad xref subsection header", lexer.position()));
        }
        const std::int64_t start = *first->as_integer();
        const std::int64_t entries = *count->as_integer();
        if (start < 0 || start >= kXrefNumberEnd || entries < 0 ||
            entries > kMaxXrefSubsectionCount || start + entries > kXrefNumberEnd) {
            return std::unexpected(Error::syntax("invalid xref object range", lexer.position()));
        }

        XrefTableVisitor::Subsection subsection;
        subsection.declared_first = static_cast<std::uint32_t>(start);
        subsection.first = static_cast<std::uint32_t>(parser::xref_subsection_start(
            lexer.bytes(), lexer.position(), static_cast<std::uint64_t>(start),
            static_cast<std::uint64_t>(entries)));
        subsection.count = static_cast<std::uint32_t>(entries);
        if (visitor.subsection(subsection) == Step::Decline) {
            return std::optional<Dictionary>();
        }

        // The position is kept here while lines follow one another in the usual layout, and
        // handed to the lexer where one does not.
        const ByteView bytes = lexer.bytes();
        std::uint64_t line_start = 0;
        bool at_line_start = false;
        for (std::uint32_t k = 0; k < subsection.count; ++k) {
            if (!at_line_start) {
                lexer.skip_whitespace();
                line_start = lexer.position();
            }
            // A large file's table is hundreds of thousands of usual lines in a row.
            if (const std::uint32_t run = plain_line_run(bytes, line_start, subsection.count - k)) {
                if (visitor.plain_run({subsection.first + k, line_start, run}, bytes) ==
                    Step::Decline) {
                    return std::optional<Dictionary>();
                }
                k += run - 1;
                line_start += run * kPlainLineLength;
                at_line_start = true;
                continue;
            }
            XrefTableVisitor::Entry entry;
            if (plain_xref_entry(bytes, line_start, entry)) {
                const std::uint64_t entry_end = line_start + kPlainEntryLength;
                at_line_start = plain_line_break(bytes, entry_end);
                line_start = entry_end + 2;
                if (!at_line_start) {
                    lexer.set_position(entry_end);
                }
            } else {
                lexer.set_position(line_start);
                at_line_start = false;
                entry = FOLIONIX_TRY(tokenised_xref_entry(lexer));
            }
            entry.number = subsection.first + k;
            if (visitor.entry(entry) == Step::Decline) {
                return std::optional<Dictionary>();
            }
        }
        if (at_line_start) {
            lexer.set_position(line_start);
        }
    }
}

}  // namespace folionix::cos
