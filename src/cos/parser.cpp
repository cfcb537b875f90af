#include "cos/parser.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "cos/dictionary_skim.hpp"
#include "cos/number_syntax.hpp"
#include "cos/string_syntax.hpp"
#include "cos/token_text.hpp"

namespace folionix::cos::parser {
namespace {

// Object numbers are 32-bit; generations above 16 bits are clamped rather than refused.
constexpr std::int64_t kObjectNumberLimit = std::int64_t{1} << 32;
constexpr std::uint32_t kMaxGeneration = 65535;

bool all_digits(ByteView token) {
    for (std::uint8_t b : token) {
        if (!is_digit(b)) {
            return false;
        }
    }
    return !token.empty();
}

// After a non-negative integer: "N G R" makes a reference. On any mismatch the lexer goes back
// to just after the integer.
std::optional<ObjectId> read_reference_tail(Lexer& lexer, std::int64_t number) {
    const std::uint64_t after_number = lexer.position();
    lexer.skip_whitespace();
    if (is_digit(static_cast<std::uint8_t>(lexer.peek()))) {
        const ByteView token = lexer.read_token();
        if (all_digits(token) && lexer.expect_keyword("R") && number < kObjectNumberLimit) {
            // A generation that does not fit 32 bits reads as 0.
            std::uint32_t generation = 0;
            const std::string_view text = as_text(token);
            std::from_chars(text.data(), text.data() + text.size(), generation);
            return ObjectId{static_cast<std::uint32_t>(number),
                            static_cast<std::uint16_t>(std::min(generation, kMaxGeneration))};
        }
    }
    lexer.set_position(after_number);
    return std::nullopt;
}

// "N G R" as it is nearly always written (digits, one space, digits, one space, R) read at
// once: a large file holds millions. Anything else is left to the general way, which reads these
// the same.
std::optional<ObjectId> plain_reference(Lexer& lexer) {
    const ByteView bytes = lexer.bytes();
    const std::uint64_t end = bytes.size();
    std::uint64_t i = lexer.position();
    const auto digits = [&](std::uint64_t most, std::uint64_t& value) {
        const std::uint64_t first = i;
        while (i < end && i - first < most && is_digit(bytes[i])) {
            value = value * 10 + (bytes[i] - '0');
            ++i;
        }
        const bool spaced = i > first && i < end && bytes[i] == ' ';
        ++i;
        return spaced;
    };
    std::uint64_t number = 0;
    std::uint64_t generation = 0;
    if (!digits(10, number) || !digits(5, generation) || i >= end || bytes[i] != 'R' ||
        (i + 1 < end && is_regular(bytes[i + 1])) ||
        number >= static_cast<std::uint64_t>(kObjectNumberLimit)) {
        return std::nullopt;
    }
    lexer.set_position(i + 1);
    return ObjectId{static_cast<std::uint32_t>(number),
                    static_cast<std::uint16_t>(std::min<std::uint64_t>(generation, kMaxGeneration))};
}

Result<Object> parse_number_or_reference(Lexer& lexer) {
    if (const auto id = plain_reference(lexer)) {
        return Object(*id);
    }
    auto number = parse_number(lexer);
    if (const auto* value = number ? std::get_if<std::int64_t>(&number->value()) : nullptr;
        value != nullptr && *value >= 0) {
        if (const auto id = read_reference_tail(lexer, *value)) {
            return Object(*id);
        }
    }
    return number;
}

// As parse_number_or_reference, for a reading that keeps nothing: the same bytes are read past
// and the same tokens fail, but a number whose value decides nothing is not worked out (a real
// never starts a reference, and any token with a point reads as one).
Result<Object> skip_number_or_reference(Lexer& lexer) {
    if (plain_reference(lexer)) {
        return Object();
    }
    const std::uint64_t start = lexer.position();
    const ByteView token = lexer.read_token();
    if (token.size() <= 18 && all_digits(token)) {
        std::int64_t value = 0;
        for (const std::uint8_t b : token) {
            value = value * 10 + (b - '0');
        }
        (void)read_reference_tail(lexer, value);
        return Object();
    }
    if (std::ranges::find(token, '.') != token.end() && is_valid_utf8(token)) {
        return Object();
    }
    lexer.set_position(start);
    auto number = parse_number_or_reference(lexer);
    if (!number) {
        return std::unexpected(std::move(number).error());
    }
    return Object();
}

// The elements and entries of the arrays and dictionaries being parsed on this thread, one stack
// for every level of nesting: each value is made at its exact size once complete, instead of
// growing a vector of its own item by item (a page's /Annots array went through seven copies).
template <typename Item>
std::vector<Item>& scratch_items() {
    thread_local std::vector<Item> items;
    return items;
}

// Past this many items the stack lets its memory go once empty: a huge array read once should
// not stay held by the thread.
constexpr std::size_t kKeptScratchItems = std::size_t{1} << 16;

// The part of the stack one array or dictionary fills, dropped on every way out.
template <typename Item>
class ScratchFrame {
public:
    ScratchFrame() : items_(scratch_items<Item>()), base_(items_.size()) {}
    ScratchFrame(const ScratchFrame&) = delete;
    ScratchFrame& operator=(const ScratchFrame&) = delete;
    ~ScratchFrame() {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(base_), items_.end());
        if (base_ == 0 && items_.capacity() > kKeptScratchItems)
            std::vector<Item>().swap(items_);
    }

    void push(Item item) { items_.push_back(std::move(item)); }
    // Valid until the next push, on this level or a nested one.
    std::span<Item> items() { return std::span<Item>(items_).subspan(base_); }
    std::vector<Item> take() {
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(base_);
        return std::vector<Item>(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
    }

private:
    std::vector<Item>& items_;
    std::size_t base_;
};

// Where a reading that keeps nothing puts its items.
struct DroppedItems {
    template <typename Item>
    void push(Item&&) {}
};

template <bool kMake, typename Item>
using ItemsOf = std::conditional_t<kMake, ScratchFrame<Item>, DroppedItems>;

// Whether the word at the position ends an object or a file section ("endobj", "stream",
// "trailer"...): no array or dictionary reaches past one, so a damaged one stops there instead of
// reading on into the next objects (repairing a damaged file took time growing with the cube of
// its size). The lexer does not move.
bool ends_object_at(const Lexer& lexer) {
    const int b = lexer.peek();
    if (b < 'a' || b > 'z') {
        return false;
    }
    Lexer probe = lexer;
    const std::string_view word = as_text(probe.read_token());
    return word == "endobj" || word == "stream" || word == "endstream" || word == "obj" ||
           word == "xref" || word == "trailer" || word == "startxref";
}

template <bool kMake>
Result<Object> parse_value(Lexer& lexer, std::uint32_t depth);

// An array of whole numbers and references alone, as a page's /Annots, read past at once when
// nothing is kept: the lexer goes past its "]" when its bytes are digit runs, white space and R,
// each R after two numbers, the first of them an object number of up to nine digits, and each
// word followed by white space or "]" (the general way reads such an array without a fault).
// Otherwise the lexer stays where it was and false leaves the array to the general way.
bool skip_number_array(Lexer& lexer) {
    // Nine digits are always an object number, eighteen a whole number; longer ones are left to
    // the general way.
    constexpr std::size_t kMostObjectDigits = 9;
    constexpr std::size_t kMostDigits = 18;
    const ByteView bytes = lexer.bytes();
    const std::uint8_t* const p = bytes.data();
    const std::uint64_t end = bytes.size();
    std::size_t numbers = 0;     // numbers since the last R
    std::size_t last_run = 0;    // digits of the last number
    std::size_t before_run = 0;  // and of the one before it
    std::uint64_t i = lexer.position();
    while (i < end) {
        const std::uint8_t b = p[i];
        if (is_digit(b)) {
            const std::uint64_t first = i;
            do {
                ++i;
            } while (i < end && is_digit(p[i]));
            // "0R" is one word, which the general way does not read as a reference.
            if (i - first > kMostDigits || (i < end && p[i] == 'R'))
                return false;
            before_run = last_run;
            last_run = i - first;
            ++numbers;
        } else if (b == 'R') {
            ++i;
            if (numbers < 2 || before_run > kMostObjectDigits || i == end ||
                !(is_whitespace(p[i]) || p[i] == ']'))
                return false;
            numbers = 0;
        } else if (b == ']') {
            lexer.set_position(i + 1);
            return true;
        } else if (is_whitespace(b)) {
            ++i;
        } else {
            return false;
        }
    }
    return false;
}

// With kMake false the elements are read past by the same rules without being kept; the array
// read is then a Null.
template <bool kMake>
Result<Object> parse_array(Lexer& lexer, std::uint32_t depth) {
    lexer.advance();  // "["
    if constexpr (!kMake) {
        if (skip_number_array(lexer))
            return Object();
    }
    ItemsOf<kMake, Object> elements;
    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end()) {
            return std::unexpected(Error::syntax("unterminated array", lexer.end()));
        }
        if (lexer.peek() == ']') {
            lexer.advance();
            if constexpr (kMake)
                return Object(elements.take());
            return Object();
        }
        const std::uint64_t element_start = lexer.position();
        if (ends_object_at(lexer)) {
            return std::unexpected(Error::syntax("unterminated array", element_start));
        }
        auto element = parse_value<kMake>(lexer, depth + 1);
        if (element) {
            elements.push(std::move(*element));
        } else if (lexer.position() == element_start) {
            // Only an element that consumed nothing is passed over; this is also how an array at
            // the depth limit reads its contents.
            if (is_regular(static_cast<std::uint8_t>(lexer.peek()))) {
                (void)lexer.read_token();
            } else {
                lexer.advance();
            }
        } else {
            return std::unexpected(std::move(element).error());
        }
    }
}

Result<Object> parse_keyword(Lexer& lexer) {
    const std::uint64_t start = lexer.position();
    const ByteView token = lexer.read_token();
    if (token.empty()) {
        const int b = lexer.peek();
        lexer.advance();
        return std::unexpected(Error::syntax(fmt::format("unexpected byte 0x{:02x}", b), start));
    }
    const std::string_view text = as_text(token);
    if (text == "true") {
        return Object(true);
    }
    if (text == "false") {
        return Object(false);
    }
    if (text == "null") {
        return Object(Null{});
    }
    return std::unexpected(
        Error::syntax(fmt::format("unexpected keyword {}", display_text(token)), start));
}

// A name whose slash has been passed, read past: it ends at the first byte that is not regular,
// as read_name's does (its #xx escapes are regular bytes).
void skip_name(Lexer& lexer) {
    const ByteView bytes = lexer.bytes();
    std::uint64_t i = lexer.position();
    while (i < bytes.size() && is_regular(bytes[i])) {
        ++i;
    }
    lexer.set_position(i);
}

}  // namespace

std::string read_name(Lexer& lexer) {
    const ByteView bytes = lexer.bytes();
    std::string name;
    std::uint64_t i = lexer.position();
    while (i < bytes.size() && is_regular(bytes[i])) {
        // Plain bytes are appended as one run; only "#" needs a closer look.
        const std::uint64_t run = i;
        while (i < bytes.size() && is_regular(bytes[i]) && bytes[i] != '#') {
            ++i;
        }
        name.append(as_text(bytes.subspan(run, i - run)));
        if (i < bytes.size() && bytes[i] == '#') {
            const int high = i + 1 < bytes.size() ? hex_digit_value(bytes[i + 1]) : -1;
            const int low = high >= 0 && i + 2 < bytes.size() ? hex_digit_value(bytes[i + 2]) : -1;
            if (low >= 0) {
                name += static_cast<char>(high << 4 | low);
                i += 3;
            } else {
                name += '#';  // not an escape: kept as written
                ++i;
            }
        }
    }
    lexer.set_position(i);
    return name;
}

namespace {

// As Dictionary::set: a repeated key keeps its first place and takes the last value.
void set_entry(ScratchFrame<DictEntry>& entries, std::string key, Object value) {
    for (DictEntry& entry : entries.items()) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push(DictEntry{std::move(key), std::move(value)});
}

void set_entry(DroppedItems&, std::string, Object) {}

bool is_kept(const std::optional<KeptKeys>& keys, std::string_view key) {
    return !keys || std::ranges::find(*keys, key) != keys->end();
}

// The entries up to and including ">>". With kMake false nothing is kept (the dictionary read is
// empty); with `keys`, only the entries they name are made and the other values are read past
// by the same rules, so the kept entries are exactly those a whole reading gives.
template <bool kMake>
Result<Dictionary> parse_entries(Lexer& lexer, std::uint32_t depth,
                                 const std::optional<KeptKeys>& keys) {
    ItemsOf<kMake, DictEntry> entries;
    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end()) {
            return std::unexpected(Error::syntax("unterminated dictionary", lexer.end()));
        }
        if (lexer.peek() == '>' && lexer.peek(1) == '>') {
            lexer.advance(2);
            if constexpr (kMake)
                return Dictionary(entries.take());
            return Dictionary();
        }
        if (lexer.peek() != '/') {
            // Stray bytes in key position are read and dropped, whatever they turn out to be,
            // except a word that ends an object.
            const std::uint64_t before = lexer.position();
            if (ends_object_at(lexer)) {
                return std::unexpected(Error::syntax("unterminated dictionary", before));
            }
            (void)parse_value<false>(lexer, depth + 1);
            if (lexer.position() == before) {
                lexer.advance();
            }
            continue;
        }
        lexer.advance();  // "/"
        std::string key;
        bool keep = false;
        // Keys none of which is kept (a reading that only wants the object's kind) are read past.
        if (kMake && !(keys && keys->empty())) {
            key = read_name(lexer);
            keep = is_kept(keys, key);
        } else {
            skip_name(lexer);
        }
        lexer.skip_whitespace();
        if (lexer.peek() == '>' && lexer.peek(1) == '>') {
            if (keep)
                set_entry(entries, std::move(key), Null{});
            continue;
        }
        auto value = keep ? parse_value<kMake>(lexer, depth + 1) : parse_value<false>(lexer, depth + 1);
        if (!value) {
            return std::unexpected(std::move(value).error());
        }
        if (keep)
            set_entry(entries, std::move(key), std::move(*value));
    }
}

template <bool kMake>
Result<Object> parse_value(Lexer& lexer, std::uint32_t depth) {
    if (depth > kMaxNestingDepth) {
        return std::unexpected(Error::syntax("nesting too deep", lexer.position()));
    }
    lexer.skip_whitespace();
    if (lexer.at_end()) {
        return std::unexpected(Error::syntax("unexpected end of data", lexer.end()));
    }
    const int b = lexer.peek();
    switch (b) {
        case '(':
            return parse_literal_string(lexer);
        case '+':
        case '-':
        case '.':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            if constexpr (kMake)
                return parse_number_or_reference(lexer);
            return skip_number_or_reference(lexer);
        case '/':
            lexer.advance();
            if constexpr (kMake)
                return Object(Name{read_name(lexer)});
            skip_name(lexer);
            return Object();
        case '<':
            if (lexer.peek(1) == '<') {
                lexer.advance(2);
                auto dict = [&] {
                    if constexpr (kMake)
                        return parse_dictionary(lexer, depth);
                    else
                        return parse_entries<false>(lexer, depth, std::nullopt);
                }();
                if (!dict) {
                    return std::unexpected(std::move(dict).error());
                }
                return Object(std::move(*dict));
            }
            return parse_hex_string(lexer);
        case '[':
            return parse_array<kMake>(lexer, depth);
        default:
            return parse_keyword(lexer);
    }
}

}  // namespace

Result<Dictionary> parse_dictionary(Lexer& lexer, std::uint32_t depth) {
    return parse_entries<true>(lexer, depth, std::nullopt);
}

Result<Object> parse_object(Lexer& lexer, std::uint32_t depth) {
    return parse_value<true>(lexer, depth);
}

Result<Object> parse_object_keeping(Lexer& lexer, KeptKeys keys) {
    lexer.skip_whitespace();
    if (lexer.peek() == '<' && lexer.peek(1) == '<') {
        lexer.advance(2);
        if (keys.empty()) {
            if (const auto end = skim_plain_dictionary(lexer.bytes(), lexer.position())) {
                lexer.set_position(*end);
                return Object(Dictionary());
            }
        }
        auto dict = parse_entries<true>(lexer, 0, keys);
        if (!dict) {
            return std::unexpected(std::move(dict).error());
        }
        return Object(std::move(*dict));
    }
    return parse_object(lexer, 0);
}

}  // namespace folionix::cos::parser
