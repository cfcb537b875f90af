/*
 * Finds web and e-mail addresses in a page's text and gives each as a character range with the URL
 * to open. find_web_addresses walks the text once from left to right and at each possible start
 * tries a web address first, then a mail address. Web candidates are measured through WordTables,
 * built once beforehand, while mail candidates are scanned directly within fixed length limits. A
 * match moves the walk to its end, which keeps the results ordered and free of overlaps.
 */
#include "annot/links/web_addresses.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <optional>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::annot {
namespace {

// The limits on name and domain also bound how far mail_address_at scans from one start, which
// keeps long runs of letters cheap.
constexpr std::size_t kMaxMailName = 64;
constexpr std::size_t kMaxMailDomain = 253;
constexpr std::size_t kMaxMailLabel = 63;
constexpr std::size_t kMinWebAddressBytes = 7;

// Covers letters and digits of every script, unlike is_ascii_alnum. It judges the character before
// a possible start, not the address itself.
bool is_alphanumeric(char32_t c) {
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) {
        return true;
    }
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_ascii_alnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_web_stop(char32_t c) {
    return c == '<' || c == '>' || c == '"' || c == '\'' || c == '(' || c == ')' || c == '[' ||
           c == ']' || c == '{' || c == '}';
}

bool is_trailing_punctuation(char32_t c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?';
}

bool is_mail_name_char(char32_t c) {
    return is_ascii_alnum(c) || c == '.' || c == '_' || c == '+' || c == '%' || c == '-';
}

bool is_mail_domain_char(char32_t c) {
    return is_ascii_alnum(c) || c == '-' || c == '.';
}

char32_t ascii_lower(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool starts_with_ascii(std::u32string_view text, std::size_t i, std::string_view prefix) {
    if (text.size() - i < prefix.size()) {
        return false;
    }
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (ascii_lower(text[i + k]) != static_cast<char32_t>(prefix[k])) {
            return false;
        }
    }
    return true;
}

std::size_t utf8_width(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::string chars_to_utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        base::append_utf8(out, c);
    }
    return out;
}

// What every web-address candidate needs, computed once for the whole text so that no start
// position rescans its word.
struct WordTables {
    std::vector<std::size_t> word_end;      // first white space or stop char at or after i
    std::vector<std::size_t> trimmed_end;   // for a word end e: e minus trailing punctuation
    std::vector<std::size_t> utf8_before;   // UTF-8 bytes of text[0, i)
    std::vector<std::size_t> stops_before;  // full stops in text[0, i)

    explicit WordTables(std::u32string_view text)
        : word_end(text.size() + 1),
          trimmed_end(text.size() + 1),
          utf8_before(text.size() + 1),
          stops_before(text.size() + 1) {
        const std::size_t n = text.size();
        word_end[n] = n;
        // Runs backwards because each entry copies the one after it. A separator is its own word
        // end.
        for (std::size_t i = n; i-- > 0;) {
            word_end[i] =
                (base::is_white_space(text[i]) || is_web_stop(text[i])) ? i : word_end[i + 1];
        }
        trimmed_end[0] = 0;
        // Runs forwards, each entry building on a shorter end. For "a.b.," the end 5 goes through
        // 4 to 3, leaving "a.b".
        for (std::size_t e = 1; e <= n; ++e) {
            trimmed_end[e] = is_trailing_punctuation(text[e - 1]) ? trimmed_end[e - 1] : e;
        }
        // Running totals: the count for any range [i, e) is the entry at e minus the entry at i.
        for (std::size_t i = 0; i < n; ++i) {
            utf8_before[i + 1] = utf8_before[i] + utf8_width(text[i]);
            stops_before[i + 1] = stops_before[i] + (text[i] == '.' ? 1 : 0);
        }
    }
};

std::optional<WebAddress> web_address_at(std::u32string_view text, const WordTables& tables,
                                         std::size_t i) {
    if (!starts_with_ascii(text, i, "http://") && !starts_with_ascii(text, i, "https://") &&
        !starts_with_ascii(text, i, "www.")) {
        return std::nullopt;
    }
    // The trimmed end never goes below i: the scheme itself ends in a character that is not
    // trailing punctuation ("/" or ".": "www." trims to "www", which stays above i).
    const std::size_t e = std::max(i, tables.trimmed_end[tables.word_end[i]]);
    if (tables.utf8_before[e] - tables.utf8_before[i] < kMinWebAddressBytes ||
        tables.stops_before[e] == tables.stops_before[i]) {
        return std::nullopt;
    }
    std::string url = chars_to_utf8(text.substr(i, e - i));
    if (starts_with_ascii(text, i, "www.")) {
        url.insert(0, "http://");
    }
    return WebAddress{i, e, std::move(url)};
}

// Every label must begin and end with an ASCII letter or digit. "example.org" passes; "localhost"
// has one label, "a.b" a last label of one character and "a-.org" a label ending in a hyphen, so
// these fail.
bool valid_mail_domain(std::u32string_view domain) {
    std::size_t labels = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find(U'.', start);
        // For the last label dot is npos, and substr cuts the overlong length to what is left.
        const std::u32string_view label = domain.substr(start, dot - start);
        if (label.empty() || label.size() > kMaxMailLabel || !is_ascii_alnum(label.front()) ||
            !is_ascii_alnum(label.back())) {
            return false;
        }
        ++labels;
        if (dot == std::u32string_view::npos) {
            return labels >= 2 && label.size() >= 2;
        }
        start = dot + 1;
    }
}

std::optional<WebAddress> mail_address_at(std::u32string_view text, std::size_t i) {
    if (i > 0) {
        const char32_t before = text[i - 1];
        if (before == '@' || before == '.' || before == '_' || before == '+' || before == '%' ||
            before == '-') {
            return std::nullopt;
        }
    }
    std::size_t at = i;
    while (at < text.size() && is_mail_name_char(text[at])) {
        // Reached only when a 65th name character follows. The candidate is then refused, not
        // shortened.
        if (at - i == kMaxMailName) {
            return std::nullopt;
        }
        ++at;
    }
    const std::u32string_view name = text.substr(i, at - i);
    if (name.empty() || name.front() == '.' || name.back() == '.' ||
        name.find(U"..") != std::u32string_view::npos) {
        return std::nullopt;
    }
    if (at >= text.size() || text[at] != '@') {
        return std::nullopt;
    }
    std::size_t end = at + 1;
    while (end < text.size() && is_mail_domain_char(text[end])) {
        if (end - (at + 1) == kMaxMailDomain) {
            return std::nullopt;
        }
        ++end;
    }
    std::size_t d = end;
    while (d > at + 1 && text[d - 1] == '.') {
        --d;
    }
    if (d < text.size()) {
        const char32_t after = text[d];
        if (is_ascii_alnum(after) || after == '@' || after == '_') {
            return std::nullopt;
        }
    }
    if (!valid_mail_domain(text.substr(at + 1, d - (at + 1)))) {
        return std::nullopt;
    }
    return WebAddress{i, d, "mailto:" + chars_to_utf8(text.substr(i, d - i))};
}

}  // namespace

std::vector<WebAddress> find_web_addresses(std::u32string_view text) {
    std::vector<WebAddress> found;
    // Both kinds of address need a full stop, so a text without one is done before any table is
    // built.
    if (text.find(U'.') == std::u32string_view::npos) {
        return found;
    }
    const WordTables tables(text);
    std::size_t i = 0;
    while (i < text.size()) {
        // An address can't start inside a word: "xwww.a.org" gives no match at its "www".
        if (i > 0 && is_alphanumeric(text[i - 1])) {
            ++i;
            continue;
        }
        auto address = web_address_at(text, tables, i);
        if (!address) {
            address = mail_address_at(text, i);
        }
        if (address) {
            // Read before the address is moved from. The end always lies beyond the start, so the
            // loop advances.
            i = address->end;
            found.push_back(std::move(*address));
            continue;
        }
        ++i;
    }
    return found;
}

}  // namespace folionix::annot
