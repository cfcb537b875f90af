#include "content/operator_scan.hpp"

#include <string_view>

#include "cos/lexer.hpp"
#include "cos/string_syntax.hpp"

namespace folionix::content {

namespace {

bool is_operand_word(std::string_view word) {
    const char first = word.front();
    const bool numeric = (first >= '0' && first <= '9') || first == '+' || first == '-' ||
                         first == '.';
    // "R" ends a reference such as "2 0 R" inside a dictionary; no operator is named so.
    return numeric || word == "true" || word == "false" || word == "null" || word == "R";
}

}  // namespace

std::uint64_t next_operator(cos::ByteView bytes, std::uint64_t from) {
    cos::parser::Lexer lexer(bytes, from);
    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end()) return lexer.end();
        const std::uint64_t at = lexer.position();
        const int b = lexer.peek();
        if (b == '<' && lexer.peek(1) == '<') {
            lexer.advance(2);
        } else if (b == '(' || b == '<') {
            // As the content parser reads them: a literal string that does not end runs to the
            // end of the data, and a hex string that cannot be read loses only its "<".
            const auto string = b == '(' ? cos::parser::parse_literal_string(lexer)
                                         : cos::parser::parse_hex_string(lexer);
            if (!string) {
                if (b == '(') return lexer.end();
                lexer.set_position(at + 1);
            }
        } else if (b == '/') {
            lexer.advance();
            (void)lexer.read_token();
        } else if (!cos::parser::is_regular(static_cast<std::uint8_t>(b))) {
            lexer.advance();
        } else {
            const std::string_view word = cos::as_text(lexer.read_token());
            if (!is_operand_word(word)) return at;
        }
    }
}

}  // namespace folionix::content
