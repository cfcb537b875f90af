#include "cos/xref_entry_line.hpp"

#include "cos/parser.hpp"
#include "cos/unsigned_token.hpp"

namespace folionix::cos::parser {
namespace {

bool is_integer(const Result<Object>& object, std::optional<std::int64_t> expected = {}) {
    if (!object || !object->as_integer()) {
        return false;
    }
    return !expected || object->as_integer() == expected;
}

}  // namespace

XrefEntryLine read_xref_entry(Lexer& lexer) {
    XrefEntryLine line;
    line.offset = read_unsigned<std::uint64_t>(lexer);
    line.generation = read_unsigned<std::uint32_t>(lexer);
    lexer.skip_whitespace();
    const ByteView type = lexer.read_token();
    line.free = type.size() == 1 && type[0] == 'f';
    return line;
}

std::uint64_t xref_subsection_start(ByteView bytes, std::uint64_t entry_offset,
                                    std::uint64_t declared_first, std::uint64_t count) {
    if (declared_first != 1 || count < 2) {
        return declared_first;
    }
    Lexer lexer(bytes, entry_offset);
    const XrefEntryLine first = read_xref_entry(lexer);
    const XrefEntryLine second = read_xref_entry(lexer);
    const bool free_list_head = first.offset == 0u && first.generation == 65535u && first.free;
    if (!free_list_head || !second.offset || second.free || *second.offset >= bytes.size()) {
        return 1;
    }
    Lexer header(bytes, *second.offset);
    const auto number = parse_object(header, 0);
    if (!is_integer(number, 1)) {
        return 1;
    }
    const auto generation = parse_object(header, 0);
    if (!is_integer(generation) || !header.expect_keyword("obj")) {
        return 1;
    }
    return 0;
}

}  // namespace folionix::cos::parser
