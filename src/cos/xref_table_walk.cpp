#include "cos/xref_table_walk.hpp"
#include "base/try.hpp"

#include "cos/parser.hpp"
#include "cos/xref_entry_line.hpp"
#include "cos/xref_limits.hpp"
#include "cos/xref_tokens.hpp"

namespace folionix::cos {
namespace {

// An entry written the usual way, "oooooooooo ggggg n" with white space after it, read at once:
// a large file's table has hundreds of thousands. It reads as tokenised_xref_entry reads it.
constexpr std::uint64_t kPlainEntryLength = 18;

std::optional<XrefTableVisitor::Entry> plain_xref_entry(ByteView bytes, std::uint64_t at) {
    if (bytes.size() - at <= kPlainEntryLength) {
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + at;
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (!parser::is_digit(p[i]))
                return false;
        return true;
    };
    if (!digits(0, 10) || p[10] != ' ' || !digits(11, 5) || p[16] != ' ' ||
        (p[17] != 'n' && p[17] != 'f') || !parser::is_whitespace(p[kPlainEntryLength])) {
        return std::nullopt;
    }
    XrefTableVisitor::Entry entry;
    entry.token_start = at;
    entry.generation_token = bytes.subspan(at + 11, 5);
    entry.free = p[17] == 'f';
    if (!entry.free) {
        for (std::size_t i = 0; i < 10; ++i)
            entry.offset = entry.offset * 10 + (p[i] - '0');
    }
    return entry;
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

        for (std::uint32_t k = 0; k < subsection.count; ++k) {
            lexer.skip_whitespace();
            XrefTableVisitor::Entry entry;
            if (auto plain = plain_xref_entry(lexer.bytes(), lexer.position())) {
                entry = *plain;
                lexer.advance(kPlainEntryLength);
            } else {
                entry = FOLIONIX_TRY(tokenised_xref_entry(lexer));
            }
            entry.number = subsection.first + k;
            if (visitor.entry(entry) == Step::Decline) {
                return std::optional<Dictionary>();
            }
        }
    }
}

}  // namespace folionix::cos
