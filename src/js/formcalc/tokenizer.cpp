/*
 * Turns a script into tokens in one forward pass. The constructor decodes the UTF-8 text once, and
 * run then chooses a reader by the character at pos_; a reader that succeeds moves pos_ past what
 * it consumed and pushes its token with the current line_. The bracket count, kept by
 * read_operator and consulted by run, decides whether a line feed becomes a token or is plain
 * spacing. The first failure ends the run, and its message is returned instead of the tokens.
 */
#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "base/utf8.hpp"
#include "js/formcalc/token.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool starts_name(char32_t c) {
    return is_ascii_letter(c) || c == '$' || c == '_' || u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool continues_name(char32_t c) {
    if (starts_name(c) || is_ascii_digit(c)) {
        return true;
    }
    // ICU's number categories let digits outside ASCII continue a name although they start neither
    // a name nor a number: "x²" is one name, while "²x" fails at its first character.
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// A numeric literal's value; out-of-range literals go to infinity or zero as a correctly
// rounded conversion would.
std::optional<double> literal_value(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comes before the range check because from_chars moves its end past an out-of-range literal
    // too. A text such as "1.2.3" stops at the second point and is refused here.
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        const bool tiny = text.find("e-") != std::string_view::npos ||
                          text.find("E-") != std::string_view::npos;
        return tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Tried before the single characters; otherwise "<=" would come out as "<" and "=", and ".." as
// two member dots.
constexpr std::array<std::string_view, 5> kTwoCharOperators = {"<=", ">=", "==", "<>", ".."};
constexpr std::string_view kOneCharOperators = "&|()[].,=<>+-*/";

// Good for one call of run, which moves the tokens out and leaves pos_ at the end.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view source) {
        for (std::size_t pos = 0; pos < source.size();) {
            const base::Utf8Step step = base::next_utf8(source, pos);
            chars_.push_back(step.code_point);
            pos += step.length;
        }
    }

    Result<std::vector<Token>> run() {
        while (pos_ < chars_.size()) {
            const char32_t c = chars_[pos_];
            if (c == '\t' || c == '\r' || c == ' ') {
                ++pos_;
            } else if (c == '\n') {
                ++pos_;
                ++line_;
                // Inside parentheses or square brackets an expression may span lines, so no token
                // is pushed there, but line_ still counts the line for later messages.
                if (brackets_ == 0) {
                    push(Token::Kind::LineBreak);
                }
            } else if (c == ';' || (c == '/' && at(pos_ + 1) == '/')) {
                // Stops in front of the line feed, so that the next round still counts the line
                // and ends the statement. The test for "//" has to precede read_operator, which
                // would take the first slash as a division.
                while (pos_ < chars_.size() && chars_[pos_] != '\n') {
                    ++pos_;
                }
            } else if (c == '"') {
                if (auto failed = read_string(); !failed) {
                    return std::unexpected(failed.error());
                }
            } else if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(at(pos_ + 1)))) {
                if (auto failed = read_number(); !failed) {
                    return std::unexpected(failed.error());
                }
            } else if (c == '!') {
                ++pos_;
                // Pushed as a name, so the parser can match it like the word "not"; no ordinary
                // name can contain this character.
                push(Token::Kind::Name, "!");
            } else if (starts_name(c)) {
                std::string name;
                while (pos_ < chars_.size() && continues_name(chars_[pos_])) {
                    base::append_utf8(name, chars_[pos_++]);
                }
                push(Token::Kind::Name, std::move(name));
            } else if (!read_operator()) {
                return fail(fmt::format("line {}: unexpected character {}", line_,
                                        quote_character(c)));
            }
        }
        // Pushed whatever the bracket count, and also after a final line feed, so the last
        // statement has its line break before the end; "a\n" yields two breaks in a row.
        push(Token::Kind::LineBreak);
        push(Token::Kind::End);
        return std::move(tokens_);
    }

  private:
    // Zero past the end matches no digit, quote or operator, so lookahead needs no bounds check of
    // its own.
    char32_t at(std::size_t pos) const { return pos < chars_.size() ? chars_[pos] : 0; }

    void push(Token::Kind kind, std::string text = {}, double number = 0) {
        tokens_.push_back(Token{kind, number, std::move(text), line_});
    }

    Result<void> read_string() {
        ++pos_;
        std::string text;
        while (true) {
            if (pos_ >= chars_.size()) {
                return fail(fmt::format("line {}: unterminated string", line_));
            }
            const char32_t c = chars_[pos_++];
            if (c == '"') {
                // A doubled quote stands for one quote character: "a""b" holds a"b. The second
                // quote is skipped and the first is appended below.
                if (at(pos_) != '"') {
                    break;
                }
                ++pos_;
            }
            if (c == '\n') {
                ++line_;
            }
            base::append_utf8(text, c);
            // Measured on the unescaped UTF-8 bytes after each character, so a text of exactly the
            // limit passes and memory stays bounded while reading.
            if (text.size() > kMaxStringBytes) {
                return fail(fmt::format("line {}: a string is too long", line_));
            }
        }
        push(Token::Kind::String, std::move(text));
        return {};
    }

    Result<void> read_number() {
        std::string text;
        while (pos_ < chars_.size()) {
            const char32_t c = chars_[pos_];
            // Leaves ".." for read_operator: "1..2" becomes the number 1, the operator and the
            // number 2.
            if (c == '.' && at(pos_ + 1) == '.') {
                break;
            }
            if (!is_ascii_digit(c) && c != '.') {
                break;
            }
            text.push_back(static_cast<char>(c));
            ++pos_;
        }
        if (at(pos_) == 'e' || at(pos_) == 'E') {
            std::size_t digits = pos_ + 1;
            if (at(digits) == '+' || at(digits) == '-') {
                ++digits;
            }
            // The exponent is taken only once a digit is certain. In "1e+" nothing is consumed
            // here, leaving the number 1, the name "e" and the operator "+".
            if (is_ascii_digit(at(digits))) {
                while (pos_ < digits) {
                    text.push_back(static_cast<char>(chars_[pos_++]));
                }
                while (is_ascii_digit(at(pos_))) {
                    text.push_back(static_cast<char>(chars_[pos_++]));
                }
            }
        }
        const auto value = literal_value(text);
        if (!value) {
            return fail(fmt::format("line {}: bad number {}", line_, text));
        }
        push(Token::Kind::Number, {}, *value);
        return {};
    }

    bool read_operator() {
        for (const std::string_view op : kTwoCharOperators) {
            if (at(pos_) == static_cast<char32_t>(op[0]) &&
                at(pos_ + 1) == static_cast<char32_t>(op[1])) {
                pos_ += 2;
                push(Token::Kind::Operator, std::string(op));
                return true;
            }
        }
        const char32_t c = chars_[pos_];
        // The range test must precede the cast to char, which would cut U+0128 down to 0x28, an
        // opening parenthesis.
        if (c >= 0x80 || kOneCharOperators.find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
        ++pos_;
        if (c == '(' || c == '[') {
            // Both bracket kinds share one counter; matching them in pairs is not checked here. An
            // unmatched closing bracket leaves it at zero, as the unsigned count would otherwise
            // wrap and suppress every later line break.
            ++brackets_;
        } else if ((c == ')' || c == ']') && brackets_ > 0) {
            --brackets_;
        }
        push(Token::Kind::Operator, std::string(1, static_cast<char>(c)));
        return true;
    }

    std::vector<char32_t> chars_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t brackets_ = 0;
};

}  // namespace

Result<std::vector<Token>> tokenize(std::string_view source) { return Tokenizer(source).run(); }

std::string describe_token(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Number: {
            // Fixed notation writes out every digit: the largest double takes 309, and the
            // smallest ones, with their leading zeros, also stay below 400. The text shows the
            // value, not the spelling, so 1.50 is reported as 1.5.
            std::array<char, 400> buffer{};
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                           token.number, std::chars_format::fixed)
                                 .ptr;
            return "number " + std::string(buffer.data(), end);
        }
        case Token::Kind::String:
            return "string " + quote_text(token.text, '"');
        case Token::Kind::Name:
            return token.text;
        case Token::Kind::Operator:
            return "\"" + token.text + "\"";
        case Token::Kind::LineBreak:
            return "end of line";
        case Token::Kind::End:
            return "end of script";
    }
    return {};
}

}  // namespace folionix::js::formcalc
