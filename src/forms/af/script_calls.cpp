/*
 * Finds a named call in script text and reads its arguments into ScriptValue trees without running
 * the script. The text is decoded to code points, the name is matched together with its "(", and
 * ArgumentLexer reads the values by recursive descent, passing one position by reference so that
 * each step resumes where the last one stopped. A single argument that is not a literal makes the
 * whole read fail. is_single_call works without the lexer and just tracks brackets and strings, so
 * it also accepts calls whose arguments are expressions.
 */
#include "forms/af/script_calls.hpp"

#include <algorithm>
#include <cmath>

#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

// Reads the literal argument lists of a script held as code points.
class ArgumentLexer {
  public:
    explicit ArgumentLexer(std::u32string_view script) : s_(script) {}

    // Expects pos just after the opening bracket and, on success, leaves it just after the closing
    // one; exact_call relies on this to see whether anything follows. It reads the call's own list
    // as well as nested arrays, which differ in their closing character.
    std::optional<ScriptArgs> read_list(std::size_t& pos, char32_t closing, std::size_t depth) {
        ScriptArgs list;
        for (;;) {
            skip_blanks(pos);
            if (pos >= s_.size()) {
                return std::nullopt;
            }
            // Tested before each value, so an empty list is accepted and so is a trailing comma:
            // "[1,]" gives one item.
            if (s_[pos] == closing) {
                ++pos;
                return list;
            }
            auto value = read_value(pos, depth);
            if (!value) {
                return std::nullopt;
            }
            list.push_back(std::move(*value));
            skip_blanks(pos);
            if (pos >= s_.size()) {
                return std::nullopt;
            }
            if (s_[pos] == ',') {
                ++pos;
                continue;
            }
            if (s_[pos] == closing) {
                ++pos;
                return list;
            }
            return std::nullopt;
        }
    }

  private:
    static bool is_blank(char32_t c) {
        return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
    }

    void skip_blanks(std::size_t& pos) const {
        while (pos < s_.size() && is_blank(s_[pos])) {
            ++pos;
        }
    }

    bool starts_with(std::size_t pos, std::u32string_view word) const {
        return s_.substr(pos).starts_with(word);
    }

    // The caller must have checked that pos is inside the script, as the first character is read
    // at once.
    std::optional<ScriptValue> read_value(std::size_t& pos, std::size_t depth) {
        const char32_t c = s_[pos];
        if (c == '"' || c == '\'') {
            return read_string(pos);
        }
        if (c == '[') {
            // Limits the recursion between read_value and read_list, so a long run of "[" can't
            // exhaust the stack. The call's own list has depth 0, so 64 nested arrays are read and
            // a 65th gives none.
            if (depth >= kMaxArgumentNesting) {
                return std::nullopt;
            }
            ++pos;
            auto items = read_list(pos, ']', depth + 1);
            return items ? std::optional(ScriptValue::of_array(std::move(*items))) : std::nullopt;
        }
        if (starts_with(pos, U"new Array")) {
            // 9 is the length of "new Array"; blanks may stand between it and the "(".
            pos += 9;
            skip_blanks(pos);
            if (pos >= s_.size() || s_[pos] != '(' || depth >= kMaxArgumentNesting) {
                return std::nullopt;
            }
            ++pos;
            auto items = read_list(pos, ')', depth + 1);
            return items ? std::optional(ScriptValue::of_array(std::move(*items))) : std::nullopt;
        }
        // Only the start of the word is tested. For "trueish" the read still fails, because
        // read_list then finds neither a comma nor the closing character.
        if (starts_with(pos, U"true")) {
            pos += 4;
            return ScriptValue::of_bool(true);
        }
        if (starts_with(pos, U"false")) {
            pos += 5;
            return ScriptValue::of_bool(false);
        }
        // Collects number characters in any mix and leaves the verdict to read_float. A variable
        // name such as "x" leaves the run empty and gives none.
        std::string run;
        while (pos < s_.size() && (is_plain_digit(s_[pos]) || s_[pos] == '+' || s_[pos] == '-' ||
                                   s_[pos] == '.' || s_[pos] == 'e' || s_[pos] == 'E')) {
            run += static_cast<char>(s_[pos]);
            ++pos;
        }
        const auto number = run.empty() ? std::nullopt : read_float(run);
        if (!number) {
            return std::nullopt;
        }
        return ScriptValue::of_number(*number);
    }

    static int hex_digit(char32_t c) {
        if (c >= '0' && c <= '9')
            return static_cast<int>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<int>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<int>(c - 'A' + 10);
        return -1;
    }

    // The UTF-16 unit of the four hex digits at pos.
    std::optional<char32_t> read_unit(std::size_t pos) const {
        if (pos + 4 > s_.size()) {
            return std::nullopt;
        }
        char32_t unit = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int d = hex_digit(s_[pos + i]);
            if (d < 0) {
                return std::nullopt;
            }
            // Each digit shifts the earlier ones by four bits: "00e9" ends with 14 * 16 + 9 = 233,
            // which is 0xE9.
            unit = unit * 16 + static_cast<char32_t>(d);
        }
        return unit;
    }

    // Starts on the opening quote and ends after the next unescaped quote of the same kind, so an
    // apostrophe inside double quotes is plain text. A script that ends inside the string gives
    // none.
    std::optional<ScriptValue> read_string(std::size_t& pos) {
        const char32_t quote = s_[pos++];
        std::u32string text;
        for (;;) {
            if (pos >= s_.size()) {
                return std::nullopt;
            }
            const char32_t c = s_[pos++];
            if (c == quote) {
                return ScriptValue::of_text(utf8_of(text));
            }
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            if (pos >= s_.size()) {
                return std::nullopt;
            }
            const char32_t escaped = s_[pos++];
            switch (escaped) {
                case 'n':
                    text.push_back('\n');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'u': {
                    const auto unit = read_unit(pos);
                    if (!unit) {
                        return std::nullopt;
                    }
                    pos += 4;
                    if (*unit >= 0xD800 && *unit <= 0xDBFF) {
                        // A high surrogate needs room for a following escape to be judged.
                        if (pos + 6 > s_.size()) {
                            return std::nullopt;
                        }
                        if (s_[pos] == '\\' && s_[pos + 1] == 'u') {
                            const auto low = read_unit(pos + 2);
                            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                                // Joins the two halves of a pair into one code point: for D83D and
                                // DE00, 0x10000 + 0xF400 + 0x200 is 0x1F600.
                                text.push_back(0x10000 + ((*unit - 0xD800) << 10) +
                                               (*low - 0xDC00));
                                pos += 6;
                                // Leaves the switch, so the replacement character below is not
                                // added after a complete pair.
                                break;
                            }
                        }
                        // A high surrogate without its partner becomes U+FFFD. The position still
                        // stands right after its four digits, so whatever follows is read on its
                        // own.
                        text.push_back(0xFFFD);
                    } else if (*unit >= 0xDC00 && *unit <= 0xDFFF) {
                        text.push_back(0xFFFD);
                    } else {
                        text.push_back(*unit);
                    }
                    break;
                }
                default:
                    // Any other escaped character stands for itself, which is how a quote or a
                    // backslash gets into the text.
                    text.push_back(escaped);
                    break;
            }
        }
    }

    // Only a view: the decoded script must outlive the lexer, so callers keep it in a local
    // variable.
    std::u32string_view s_;
};

}  // namespace

std::optional<double> ScriptValue::as_number() const {
    switch (kind) {
        case Kind::Number:
            return number;
        case Kind::Text:
            // Quoted numbers count as numbers too, so a bound or a count may be written as "2".
            return read_float(text);
        case Kind::Bool:
            return flag ? 1.0 : 0.0;
        case Kind::Array:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptValue::as_text() const {
    switch (kind) {
        case Kind::Number:
            return number_text(number);
        case Kind::Text:
            return text;
        default:
            return std::nullopt;
    }
}

bool ScriptValue::truth() const {
    switch (kind) {
        case Kind::Number:
            return number != 0;
        case Kind::Bool:
            return flag;
        case Kind::Text:
            // Only emptiness counts, so the texts "0" and "false" are true.
            return !text.empty();
        case Kind::Array:
            return !items.empty();
    }
    return false;
}

std::uint8_t ScriptValue::small_count() const {
    const auto n = as_number();
    if (!n || std::isnan(*n)) {
        return 0;
    }
    // The clamp must come before the cast, as converting a double outside the target's range is
    // undefined. 300 becomes 255, -4 becomes 0 and 2.9 becomes 2. NaN is handled above because a
    // clamp would let it through.
    return static_cast<std::uint8_t>(std::trunc(std::clamp(*n, 0.0, 255.0)));
}

std::optional<ScriptArgs> find_call(std::string_view script, std::string_view function) {
    const std::u32string s = code_points(script);
    std::u32string pattern = code_points(function);
    // With the "(" in the pattern, "AFDate_Format" does not match a call of "AFDate_FormatEx". A
    // blank between the name and the "(" prevents a match.
    pattern.push_back('(');
    const std::size_t at = s.find(pattern);
    if (at == std::u32string::npos) {
        return std::nullopt;
    }
    if (at > 0) {
        const char32_t before = s[at - 1];
        if (is_letter(before) || is_wide_digit(before) || before == '_') {
            return std::nullopt;
        }
    }
    std::size_t pos = at + pattern.size();
    return ArgumentLexer(s).read_list(pos, ')', 0);
}

std::optional<ScriptArgs> exact_call(std::string_view script, std::string_view function) {
    const std::u32string s = code_points(script);
    std::u32string pattern = code_points(function);
    pattern.push_back('(');
    if (!s.starts_with(pattern)) {
        return std::nullopt;
    }
    std::size_t pos = pattern.size();
    auto args = ArgumentLexer(s).read_list(pos, ')', 0);
    // The position now stands after the closing parenthesis, so even a trailing ";" or blank gives
    // none.
    if (!args || pos != s.size()) {
        return std::nullopt;
    }
    return args;
}

bool is_single_call(std::string_view script, std::string_view function) {
    const std::u32string s = code_points(script);
    std::u32string pattern = code_points(function);
    pattern.push_back('(');
    if (!s.starts_with(pattern)) {
        return false;
    }
    // Starts at 1 because the "(" at the end of the pattern is already open.
    std::size_t depth = 1;
    for (std::size_t i = pattern.size(); i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c == '"' || c == '\'') {
            // Brackets inside a string must not be counted. The extra step after a backslash keeps
            // an escaped quote from ending the string, and can carry i past the end, hence the >=
            // below.
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == '\\') {
                    ++i;
                }
            }
            if (i >= s.size()) {
                return false;
            }
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                // The bracket that brings the depth to 0 decides: "f(1)" passes for f, while
                // "f(1);" and "f(1)+f(2)" fail because text follows the first closing parenthesis.
                return c == ')' && i + 1 == s.size();
            }
        }
    }
    return false;
}

std::vector<std::string> text_list(const std::vector<ScriptValue>& items) {
    std::vector<std::string> texts;
    for (const ScriptValue& item : items) {
        if (item.kind == ScriptValue::Kind::Text || item.kind == ScriptValue::Kind::Number) {
            texts.push_back(*item.as_text());
        }
    }
    return texts;
}

// The pointer leads into args, so it holds only while that vector lives and is not changed.
const ScriptValue* argument(const ScriptArgs& args, std::size_t index) {
    return index < args.size() ? &args[index] : nullptr;
}

}  // namespace folionix::forms
