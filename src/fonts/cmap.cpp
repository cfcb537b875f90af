/*
 * Turns the text of a CMap program into lists of mappings in one forward pass. The lexer cuts the
 * text into tokens that own their bytes. The parser's main loop passes over words it doesn't know
 * until a begin word hands control to that section's method, which pulls its own tokens up to the
 * end word. Both share one lexer, so a token once taken is not seen again. The bound on entries
 * counts the lists together, and reaching it ends the section as well as the main loop.
 */
#include "fonts/cmap.hpp"

#include <cctype>
#include <charconv>

namespace folionix::fonts {

namespace {

// A literal string also comes out as Hex, but with `digits` left at 0, so the five-digit reading
// never applies to it.
struct Token {
    enum class Type { Hex, Name, Number, Word, ArrayOpen, ArrayClose, End } type;
    std::string text;  // hex: the decoded bytes; name: without slash
    std::int64_t number = 0;
    std::size_t digits = 0;  // hex: how many digits it was written with
};

class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    // At the end of the text this gives End however often it is called, so a caller that has
    // already met End may ask again.
    Token next() {
        skip_space();
        if (pos_ >= s_.size()) {
            return {Token::Type::End, {}};
        }
        const char c = s_[pos_];
        // Tested before the single '<', or the opening of a dictionary would be read as a hex
        // string.
        if (c == '<' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '<') {
            pos_ += 2;
            return {Token::Type::Word, "<<"};
        }
        if (c == '>' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
            pos_ += 2;
            return {Token::Type::Word, ">>"};
        }
        if (c == '<') {
            return hex();
        }
        if (c == '[') {
            ++pos_;
            return {Token::Type::ArrayOpen, {}};
        }
        if (c == ']') {
            ++pos_;
            return {Token::Type::ArrayClose, {}};
        }
        if (c == '(') {
            return literal();
        }
        if (c == '/') {
            ++pos_;
            return {Token::Type::Name, word()};
        }
        std::string w = word();
        if (w.empty()) {  // a stray delimiter
            // word() consumes nothing at a delimiter; without this step the same character would
            // come back for ever.
            ++pos_;
            return {Token::Type::Word, std::string(1, c)};
        }
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
        // The whole word has to be a number that fits: "12" and "-3" are Numbers, while "1.5",
        // "12a" and an overflowing value stay Words.
        if (ec == std::errc() && end == w.data() + w.size()) {
            return {Token::Type::Number, w, n};
        }
        return {Token::Type::Word, std::move(w)};
    }

private:
    static bool is_delimiter(char c) {
        // The cast matters: isspace is undefined for the negative values that bytes above 0x7F
        // take where char is signed.
        return std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '[' ||
               c == ']' || c == '(' || c == ')' || c == '/' || c == '{' || c == '}' || c == '%';
    }

    void skip_space() {
        while (pos_ < s_.size()) {
            if (s_[pos_] == '%') {
                while (pos_ < s_.size() && s_[pos_] != '\n' && s_[pos_] != '\r') {
                    ++pos_;
                }
            } else if (std::isspace(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '\0') {
                ++pos_;
            } else {
                return;
            }
        }
    }

    std::string word() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && !is_delimiter(s_[pos_])) {
            ++pos_;
        }
        return std::string(s_.substr(start, pos_ - start));
    }

    // Pairs digits into bytes and passes over anything else up to '>', so <00 41> equals <0041>. A
    // last unpaired digit becomes a high half: <1f603> gives 1F 60 30 with `digits` 5, the only
    // trace that the final 0 was not written.
    Token hex() {
        ++pos_;
        std::string bytes;
        int high = -1;
        std::size_t digits = 0;
        while (pos_ < s_.size() && s_[pos_] != '>') {
            const char c = s_[pos_++];
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) {
                continue;
            }
            ++digits;
            if (high < 0) {
                high = v;
            } else {
                bytes.push_back(static_cast<char>(high << 4 | v));
                high = -1;
            }
        }
        if (high >= 0) {
            bytes.push_back(static_cast<char>(high << 4));
        }
        // Steps over '>'. In an unclosed string this goes one past the end, which next() allows
        // for by comparing with >=.
        ++pos_;
        return {Token::Type::Hex, std::move(bytes), 0, digits};
    }

    // Literal strings appear in headers (registry names); their bytes are kept roughly.
    Token literal() {
        ++pos_;
        std::string bytes;
        int depth = 1;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            // The character after a backslash is kept as it stands, so an escaped parenthesis
            // doesn't change the depth.
            if (c == '\\' && pos_ < s_.size()) {
                bytes.push_back(s_[pos_++]);
                continue;
            }
            if (c == '(') ++depth;
            // Inner parentheses belong to the string and are kept; the one that brings the depth
            // to 0 closes it and is left out.
            if (c == ')' && --depth == 0) break;
            bytes.push_back(c);
        }
        return {Token::Type::Hex, std::move(bytes)};
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Reads one to four bytes with the highest first: 81 40 gives 0x8140. The number of bytes isn't
// part of the result, so <41> and <0041> both give 0x41.
std::optional<std::uint32_t> code_value(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > 4) {
        return std::nullopt;
    }
    std::uint32_t v = 0;
    for (char c : bytes) {
        v = (v << 8) | static_cast<unsigned char>(c);
    }
    return v;
}

// Joins bytes in big-endian pairs: 00 41 00 42 gives U+0041 U+0042, and a lone 41 gives U+0041.
// Surrogate pairs pass through as two units.
std::u16string utf16_units(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 1])));
    }
    if (bytes.size() % 2 == 1) {  // a lone byte stands for itself
        units.push_back(static_cast<unsigned char>(bytes.back()));
    }
    return units;
}

// Some producers write a character above U+FFFF as its five hex digits (<1f603>) rather than
// as its surrogate pair. An odd number of digits is never UTF-16, so five that name such a
// character are read as it.
std::optional<std::u16string> five_digit_character(const Token& t) {
    if (t.digits != 5 || t.text.size() != 3) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(t.text[i])); };
    // The five digits sit at the top of three bytes, so the padding half is shifted out: 1F 60 30
    // gives 0x1F000 | 0x600 | 0x3 = 0x1F603.
    const std::uint32_t c = byte(0) << 12 | byte(1) << 4 | byte(2) >> 4;
    if (c < 0x10000 || c > 0x10FFFF) return std::nullopt;
    // For 0x1F603, v is 0xF603; its upper ten bits 0x3D give D83D and its lower ten 0x203 give
    // DE03.
    const std::uint32_t v = c - 0x10000;
    return std::u16string{static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::u16string hex_text(const Token& t) {
    if (auto wide = five_digit_character(t)) return std::move(*wide);
    return utf16_units(t.text);
}

// Good for one run, since run() moves the result out.
class Parser {
public:
    explicit Parser(std::string_view program) : lexer_(program) {}

    ParsedCmap run() {
        Token previous{Token::Type::End, {}};
        for (Token t = lexer_.next(); t.type != Token::Type::End; t = lexer_.next()) {
            if (full()) {
                break;
            }
            if (t.type == Token::Type::Word) {
                if (t.text == "begincodespacerange") codespaces();
                else if (t.text == "beginbfchar") bfchar();
                else if (t.text == "beginbfrange") bfrange();
                else if (t.text == "begincidchar") cidchar();
                else if (t.text == "begincidrange") cidrange();
                else if (t.text == "usecmap" && previous.type == Token::Type::Name) {
                    // The operand comes before its operator, as in "/Name usecmap", which is why
                    // the loop remembers the previous token.
                    out_.use_cmap = previous.text;
                }
            } else if (t.type == Token::Type::Name && t.text == "WMode") {
                // The value follows the name at once and is consumed here; anything but the number
                // 1 means horizontal writing.
                const Token value = lexer_.next();
                out_.vertical = value.type == Token::Type::Number && value.number == 1;
                t = value;
            }
            previous = std::move(t);
        }
        return std::move(out_);
    }

private:
    bool full() const {
        return out_.text_ranges.size() + out_.text_chars.size() + out_.cid_ranges.size() +
                   out_.codespaces.size() >=
               kMaxCmapEntries;
    }

    // Reads tokens of a section until its end word; false at the end word or on damage.
    bool take(Token& t, std::string_view end_word) {
        // The end word is consumed too, so the main loop goes on behind it. An entry cut off by it
        // is dropped, as the callers' && chains stop before storing.
        t = lexer_.next();
        return t.type != Token::Type::End && !(t.type == Token::Type::Word && t.text == end_word) &&
               !full();
    }

    void codespaces() {
        Token lo, hi;
        while (take(lo, "endcodespacerange") && take(hi, "endcodespacerange")) {
            // The bounds are compared byte by byte, so they need the same length, and no more than
            // the four bytes a range has room for. A bad pair is skipped whole and reading stays
            // in step.
            if (lo.type != Token::Type::Hex || hi.type != Token::Type::Hex ||
                lo.text.empty() || lo.text.size() > 4 || lo.text.size() != hi.text.size()) {
                continue;
            }
            CodespaceRange range;
            range.length = static_cast<std::uint8_t>(lo.text.size());
            for (std::size_t i = 0; i < lo.text.size(); ++i) {
                range.low[i] = static_cast<std::uint8_t>(lo.text[i]);
                range.high[i] = static_cast<std::uint8_t>(hi.text[i]);
            }
            out_.codespaces.push_back(range);
        }
    }

    // The code a hex token stands for; none for any other token.
    static std::optional<std::uint32_t> hex_code(const Token& t) {
        if (t.type != Token::Type::Hex)
            return std::nullopt;
        return code_value(t.text);
    }

    std::optional<std::u16string> destination(const Token& t) {
        if (t.type == Token::Type::Hex) {
            return hex_text(t);
        }
        if (t.type == Token::Type::Name) {  // a glyph name as destination is not text
            return std::nullopt;
        }
        return std::nullopt;
    }

    void bfchar() {
        Token src, dst;
        while (take(src, "endbfchar") && take(dst, "endbfchar")) {
            const auto code = hex_code(src);
            // This tests that a text is there, not that it has characters: an empty <> is kept as
            // a mapping to no text.
            if (auto text = destination(dst); code && text) {
                out_.text_chars.push_back({*code, std::move(*text), order_++});
            }
        }
    }

    void bfrange() {
        Token lo, hi, dst;
        while (take(lo, "endbfrange") && take(hi, "endbfrange") && take(dst, "endbfrange")) {
            const auto low = hex_code(lo);
            const auto high = hex_code(hi);
            if (dst.type == Token::Type::ArrayOpen) {
                // One destination per code, in order; kept as single-code mappings.
                std::uint64_t code = low.value_or(0);
                Token item;
                while (take(item, "endbfrange") && item.type != Token::Type::ArrayClose) {
                    // Items past the high code, or of another type, store nothing but are still
                    // read up to the closing bracket. <10> <12> [<0041> <0042> <0043>] maps 0x10,
                    // 0x11 and 0x12 to A, B and C. The counter has 64 bits, so it can't wrap after
                    // 0xFFFFFFFF.
                    if (low && high && code <= *high && item.type == Token::Type::Hex) {
                        out_.text_chars.push_back(
                            {static_cast<std::uint32_t>(code), hex_text(item), order_});
                    }
                    ++code;
                }
                // The items of one array share one order number, as they come from a single
                // definition.
                ++order_;
                continue;
            }
            // An empty destination is refused here, unlike in bfchar, because a range needs a last
            // unit to count up from.
            if (!low || !high || *low > *high || dst.type != Token::Type::Hex || dst.text.empty()) {
                continue;
            }
            out_.text_ranges.push_back({*low, *high, hex_text(dst), order_++});
        }
    }

    void cidchar() {
        Token src, cid;
        while (take(src, "endcidchar") && take(cid, "endcidchar")) {
            const auto code = hex_code(src);
            if (code && cid.type == Token::Type::Number && cid.number >= 0 &&
                cid.number <= 0xFFFFFFFF) {
                // A single code is kept as a range with equal ends, so one list serves both kinds
                // of section.
                out_.cid_ranges.push_back({*code, *code, static_cast<std::uint32_t>(cid.number)});
            }
        }
    }

    void cidrange() {
        Token lo, hi, cid;
        while (take(lo, "endcidrange") && take(hi, "endcidrange") && take(cid, "endcidrange")) {
            const auto low = hex_code(lo);
            const auto high = hex_code(hi);
            // The CID bounds keep the cast below from cutting the 64-bit number. <20> <7e> 1 is
            // stored once and stands for 0x20 as CID 1 up to 0x7E as CID 95.
            if (low && high && *low <= *high && cid.type == Token::Type::Number &&
                cid.number >= 0 && cid.number <= 0xFFFFFFFF) {
                out_.cid_ranges.push_back({*low, *high, static_cast<std::uint32_t>(cid.number)});
            }
        }
    }

    Lexer lexer_;
    ParsedCmap out_;
    // Counts across bfchar and bfrange, whose results go to separate lists, so that the order
    // between the two isn't lost.
    std::uint32_t order_ = 0;
};

}  // namespace

ParsedCmap parse_cmap(std::string_view program) {
    return Parser(program).run();
}

}  // namespace folionix::fonts
