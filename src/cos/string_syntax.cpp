/*
 * Reads the two PDF string forms, literal and hexadecimal, into String objects whose flag records
 * which form was used. Each parser expects the lexer on the opening delimiter, which it skips
 * unchecked, and on success leaves it just past the closing one. Input that ends before the
 * closing delimiter is a syntax error.
 */
#include "cos/string_syntax.hpp"

#include <string>

namespace folionix::cos::parser {
namespace {

// Takes an int so that the negative value peek gives at the end of input fails the test.
bool is_octal(int b) {
    return b >= '0' && b <= '7';
}

Error unterminated(const Lexer& lexer, const char* what) {
    return Error::syntax(what, lexer.end());
}

// Handles the byte after a backslash, which stands at the position.
void read_escape(Lexer& lexer, std::string& out) {
    // The caller has to make sure that a byte follows the backslash; the end of input is not
    // tested here.
    const int b = lexer.peek();
    lexer.advance();
    switch (b) {
        case 'n':
            out += '\n';
            return;
        case 'r':
            out += '\r';
            return;
        case 't':
            out += '\t';
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case '\n':
            return;  // line continuation
        case '\r':
            // CR LF is one line break, so the LF goes too; otherwise it would end up in the
            // string.
            if (lexer.peek() == '\n') {
                lexer.advance();
            }
            return;
        default:
            break;
    }
    if (is_octal(b)) {
        // Up to three digits, computed in 8 bits: \777 is 0xFF and \400 is 0x00.
        unsigned value = static_cast<unsigned>(b - '0');
        // The first digit is already consumed, so at most two more belong to the escape: \101
        // gives 1, 8, 65, which is "A", while \0053 gives byte 5 followed by a plain "3".
        for (int i = 0; i < 2 && is_octal(lexer.peek()); ++i) {
            value = value * 8 + static_cast<unsigned>(lexer.peek() - '0');
            lexer.advance();
        }
        out += static_cast<char>(value & 0xFF);
        return;
    }
    out += static_cast<char>(b);  // (, ), \ and any unknown escape give the byte itself
}

}  // namespace

Result<Object> parse_literal_string(Lexer& lexer) {
    lexer.advance();  // "("
    std::string out;
    int depth = 1;
    const ByteView bytes = lexer.bytes();
    while (true) {
        // Bytes without a meaning of their own are copied as one run.
        const std::uint64_t run = lexer.position();
        std::uint64_t i = run;
        // LF is not a stop byte because it is copied unchanged; CR is, because it has to become
        // LF.
        while (i < bytes.size() && bytes[i] != '(' && bytes[i] != ')' && bytes[i] != '\\' &&
               bytes[i] != '\r') {
            ++i;
        }
        out.append(as_text(bytes.subspan(run, i - run)));
        lexer.set_position(i);
        const int b = lexer.peek();
        if (b < 0) {
            return std::unexpected(unterminated(lexer, "unterminated string"));
        }
        lexer.advance();
        if (b == '(') {
            ++depth;
        } else if (b == ')') {
            // Only the parenthesis that brings the depth to 0 ends the string. For (a(b)c) the
            // depth goes 1, 2, 1, 0 and the result is a(b)c.
            if (--depth == 0) {
                return Object(String{std::move(out), false});
            }
        } else if (b == '\r') {
            if (lexer.peek() == '\n') {
                lexer.advance();
            }
            out += '\n';
            continue;
        } else if (b == '\\') {
            // Guards read_escape, which needs a byte after the backslash.
            if (lexer.at_end()) {
                return std::unexpected(unterminated(lexer, "unterminated string"));
            }
            read_escape(lexer, out);
            continue;
        }
        // Only nested parentheses get here: they count towards the depth and are also part of the
        // text.
        out += static_cast<char>(b);
    }
}

Result<Object> parse_hex_string(Lexer& lexer) {
    lexer.advance();  // "<"
    std::string out;
    while (true) {
        lexer.skip_whitespace_only();
        if (lexer.at_end()) {
            return std::unexpected(unterminated(lexer, "unterminated hex string"));
        }
        if (lexer.peek() == '>') {
            lexer.advance();
            return Object(String{std::move(out), true});
        }
        const int high = hex_digit_value(lexer.peek());
        lexer.advance();
        if (high < 0) {
            return std::unexpected(Error::syntax("invalid hex digit", lexer.position()));
        }
        // Whitespace may also split a digit pair, so <4 A> is the single byte 0x4A.
        lexer.skip_whitespace_only();
        if (lexer.at_end()) {
            return std::unexpected(unterminated(lexer, "unterminated hex string"));
        }
        if (lexer.peek() == '>') {
            lexer.advance();
            // The missing low digit is 0: <4A5> ends with 5 << 4, giving bytes 0x4A and 0x50.
            out += static_cast<char>(high << 4);
            return Object(String{std::move(out), true});
        }
        const int low = hex_digit_value(lexer.peek());
        lexer.advance();
        if (low < 0) {
            return std::unexpected(Error::syntax("invalid hex digit", lexer.position()));
        }
        out += static_cast<char>(high << 4 | low);
    }
}

}  // namespace folionix::cos::parser
