#include "engine/links/url_host.hpp"

#include <unicode/uidna.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/utf8.hpp"

namespace folionix::engine {
namespace {

bool is_host_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_host_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int host_hex_value(char c) {
    if (is_digit(c))
        return c - '0';
    // Valid only for hex digits. Setting bit 0x20 lower-cases a letter: 'F' becomes 'f', and 'f' -
    // 'a' + 10 is 15.
    return (c | 0x20) - 'a' + 10;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// In parse_url these schemes, save file, which is turned away earlier, accept backslashes as
// slashes and need a host, read as a domain or IP address; other schemes may have an opaque host.
bool is_special(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

bool is_forbidden_host_char(unsigned char c) {
    switch (c) {
        case 0x00:
        case 0x09:
        case 0x0A:
        case 0x0D:
        case ' ':
        case '#':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '|':
            return true;
        default:
            return false;
    }
}

// Stricter than for opaque hosts: a domain is percent-decoded before this check, so a "%" still
// present is refused.
bool is_forbidden_domain_char(unsigned char c) {
    return is_forbidden_host_char(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// One part of an IPv4 address: decimal, octal after a leading 0, hexadecimal after 0x.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    // A lone "0" stays decimal; "010" is octal 8 and "0x10" is 16.
    int radix = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        radix = 16;
        s.remove_prefix(2);
    } else if (s.size() >= 2 && s[0] == '0') {
        radix = 8;
        s.remove_prefix(1);
    }
    // "0x" with no digits after it counts as zero.
    if (s.empty())
        return 0;
    std::uint64_t value = 0;
    for (char c : s) {
        int digit = -1;
        if (radix == 16 && is_host_hex(c))
            digit = host_hex_value(c);
        if (radix == 10 && is_digit(c))
            digit = c - '0';
        if (radix == 8 && c >= '0' && c <= '7')
            digit = c - '0';
        if (digit < 0)
            return std::nullopt;
        // value is at most 0x100000000 before this, so the product fits in 64 bits however long
        // the text is.
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull)
            value = 0x100000000ull;  // saturate: too large either way
    }
    return value;
}

// Gives at least one part, so callers may use back(); empty parts are kept, and "a." splits into
// "a" and "".
std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = s.find('.', start);
        parts.push_back(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

// Tells whether a domain must be read as IPv4, going by its last label and ignoring one trailing
// dot. Digits alone are enough: "1.09" counts even though 09 is not valid octal, and parse_ipv4
// then refuses the host.
bool ends_in_a_number(std::string_view domain) {
    auto parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    const auto last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    return parse_ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view input) {
    auto parts = split_dots(input);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto n = parse_ipv4_number(part);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255)
            return std::nullopt;
    }
    // The last part fills all the bytes the earlier ones leave: with four parts it must be below
    // 256, with two below 2^24, with one below 2^32.
    const std::uint64_t limit = 1ull << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit)
        return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        // "127.1" gives 1 + (127 << 24), written out as 127.0.0.1.
        address += numbers[i] << (8 * (3 - i));
    }
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Input comes without brackets. Pieces are filled from the left, with the place of "::"
// remembered; afterwards the pieces behind it are moved to the right end, and the result is
// written in its shortest form with brackets.
std::optional<std::string> parse_ipv6(std::string_view input) {
    std::array<std::uint16_t, 8> pieces{};
    std::size_t piece = 0;
    std::optional<std::size_t> compress;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < input.size() ? input[k] : '\0'; };
    if (at(0) == ':') {
        if (at(1) != ':')
            return std::nullopt;
        i = 2;
        // compress is the index of the first piece after "::"; stepping piece forward leaves a
        // zero piece behind, so "::" stands for at least one.
        compress = ++piece;
    }
    while (i < input.size()) {
        if (piece == 8)
            return std::nullopt;
        // A piece takes the colon after it, so a colon here is the second of a "::", which may
        // occur once.
        if (input[i] == ':') {
            if (compress)
                return std::nullopt;
            ++i;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && i < input.size() && is_host_hex(input[i])) {
            value = value * 16 + static_cast<unsigned>(host_hex_value(input[i]));
            ++i;
            ++length;
        }
        if (at(i) == '.') {
            if (length == 0)
                return std::nullopt;
            // The digits just read were the first decimal number of a trailing IPv4 address, not
            // hex; go back and read them again.
            i -= length;
            // A dotted address takes two pieces, so at most six may stand before it.
            if (piece > 6)
                return std::nullopt;
            int numbers_seen = 0;
            while (i < input.size()) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (input[i] == '.' && numbers_seen < 4) {
                        ++i;
                    } else {
                        return std::nullopt;
                    }
                }
                if (!is_digit(at(i)))
                    return std::nullopt;
                while (is_digit(at(i))) {
                    const int number = input[i] - '0';
                    if (ipv4_piece == -1) {
                        ipv4_piece = number;
                    } else if (ipv4_piece == 0) {
                        // No leading zeros: after a 0, another digit is refused.
                        return std::nullopt;
                    } else {
                        ipv4_piece = ipv4_piece * 10 + number;
                    }
                    if (ipv4_piece > 255)
                        return std::nullopt;
                    ++i;
                }
                // Two numbers share a piece: 192.168 gives 192 * 256 + 168 = 0xC0A8.
                pieces[piece] = static_cast<std::uint16_t>(pieces[piece] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece;
            }
            if (numbers_seen != 4)
                return std::nullopt;
            break;
        }
        if (at(i) == ':') {
            ++i;
            // A single colon at the end has no piece after it, so the address is refused.
            if (i >= input.size())
                return std::nullopt;
        } else if (i < input.size()) {
            return std::nullopt;
        }
        pieces[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // For "1::2", pieces[0] is 1, compress is 2 and pieces[2] is 2; one swap moves that 2 to
        // pieces[7] and brings the zero from there into the gap.
        std::size_t swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(pieces[piece], pieces[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return std::nullopt;
    }
    // Serialise: the first longest run of two or more zero pieces becomes "::".
    std::size_t best_start = 8, best_len = 1;
    for (std::size_t s = 0; s < 8;) {
        std::size_t e = s;
        while (e < 8 && pieces[e] == 0)
            ++e;
        // Strictly longer keeps the first of equal runs, and best_len starting at 1 leaves a
        // single zero piece written as "0".
        if (e - s > best_len) {
            best_start = s;
            best_len = e - s;
        }
        s = e == s ? s + 1 : e;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "[";
    bool ignore0 = false;
    for (std::size_t k = 0; k < 8; ++k) {
        if (ignore0 && pieces[k] == 0)
            continue;
        ignore0 = false;
        if (k == best_start) {
            // Unless the run starts the address, the piece before it has already written one
            // colon.
            out += k == 0 ? "::" : ":";
            ignore0 = true;
            continue;
        }
        std::string hex;
        unsigned v = pieces[k];
        // Runs at least once, so that zero gives "0".
        do {
            hex.insert(hex.begin(), digits[v % 16]);
            v /= 16;
        } while (v != 0);
        out += hex;
        if (k != 7)
            out += ':';
    }
    return out + "]";
}

struct IdnaCloser {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

using Uts46 = std::unique_ptr<UIDNA, IdnaCloser>;

// UTS #46 processing with the standard's settings: no hyphen checks, no length checks, not
// transitional, bidi and joiner rules on, STD3 rules off.
Uts46 open_uts46(UErrorCode& status) {
    return Uts46(uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                     UIDNA_NONTRANSITIONAL_TO_ASCII |
                                     UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                 &status));
}

std::optional<std::string> domain_to_ascii(const std::string& domain) {
    UErrorCode status = U_ZERO_ERROR;
    Uts46 idna = open_uts46(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Output that doesn't fit sets a failure status, and the host is then refused; no shortened
    // name is returned.
    std::string out(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const auto length =
        uidna_nameToASCII_UTF8(idna.get(), domain.data(), static_cast<std::int32_t>(domain.size()),
                               out.data(), static_cast<std::int32_t>(out.size()), &info, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Empty or overlong labels and the placement of hyphens are tolerated; any other error, such
    // as a disallowed character or a broken xn-- label, refuses the domain.
    constexpr std::uint32_t ignored =
        UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
        UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if ((info.errors & ~ignored) != 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    if (out.empty())
        return std::nullopt;
    return out;
}

// The text is neither decoded nor lower-cased, and empty text is accepted.
std::optional<std::string> parse_opaque_host(std::string_view input) {
    for (unsigned char c : input) {
        if (is_forbidden_host_char(c))
            return std::nullopt;
    }
    return std::string(input);
}

}  // namespace

std::optional<std::string> parse_special_host(std::string_view input) {
    if (!input.empty() && input.front() == '[') {
        if (input.back() != ']' || input.size() < 2)
            return std::nullopt;
        return parse_ipv6(input.substr(1, input.size() - 2));
    }
    const auto ascii = domain_to_ascii(base::percent_decode(input));
    if (!ascii)
        return std::nullopt;
    // Checked after decoding and mapping, since these can bring forth new characters: "a%2Fb" only
    // now shows its slash.
    for (unsigned char c : *ascii) {
        if (is_forbidden_domain_char(c))
            return std::nullopt;
    }
    // Full-width digits have become ASCII by now, so they are recognised as IPv4 too.
    if (ends_in_a_number(*ascii))
        return parse_ipv4(*ascii);
    return ascii;
}

std::optional<ParsedUrl> parse_url(std::string_view raw) {
    // The parser drops leading and trailing C0 controls and spaces, and every tab and newline.
    while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20)
        raw.remove_prefix(1);
    while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20)
        raw.remove_suffix(1);
    std::string input;
    for (char c : raw) {
        if (c != '\t' && c != '\n' && c != '\r')
            input.push_back(c);
    }
    if (input.empty() || !is_host_alpha(input[0]))
        return std::nullopt;
    const auto colon = input.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    ParsedUrl url;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = input[i];
        if (!is_host_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        url.scheme.push_back(lower(c));
    }
    std::string_view rest = std::string_view(input).substr(colon + 1);
    const bool special = is_special(url.scheme);
    if (url.scheme == "file")
        return std::nullopt;  // not needed by any caller
    if (special) {
        while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
            rest.remove_prefix(1);
    } else if (rest.starts_with("//")) {
        rest.remove_prefix(2);
    } else {
        return url;  // an opaque or relative path: never a failure
    }
    const auto end = rest.find_first_of(special ? "/?#\\" : "/?#");
    std::string_view authority = rest.substr(0, end);
    // The last "@" counts, so an earlier one belongs to the user part, which is dropped.
    const auto at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
        if (authority.empty())
            return std::nullopt;
    }
    // The host ends at the first colon outside brackets; a port of digits may follow.
    std::size_t host_end = authority.size();
    bool in_brackets = false;
    for (std::size_t i = 0; i < authority.size(); ++i) {
        if (authority[i] == '[')
            in_brackets = true;
        if (authority[i] == ']')
            in_brackets = false;
        if (authority[i] == ':' && !in_brackets) {
            host_end = i;
            break;
        }
    }
    const auto host_text = authority.substr(0, host_end);
    if (host_end < authority.size()) {
        if (host_text.empty())
            return std::nullopt;
        // An empty port, as in "example.com:", is accepted; checking the limit at each digit keeps
        // value from overflowing.
        const auto port = authority.substr(host_end + 1);
        std::uint32_t value = 0;
        for (char c : port) {
            if (!is_digit(c))
                return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            if (value > 65535)
                return std::nullopt;
        }
    }
    if (special) {
        if (host_text.empty())
            return std::nullopt;
        url.host = parse_special_host(host_text);
    } else if (!host_text.empty() && host_text.front() == '[') {
        if (host_text.back() != ']' || host_text.size() < 2)
            return std::nullopt;
        url.host = parse_ipv6(host_text.substr(1, host_text.size() - 2));
    } else {
        url.host = parse_opaque_host(host_text);
    }
    if (!url.host)
        return std::nullopt;
    return url;
}

// Unlike domain_to_ascii it tolerates no error, those for hyphens and lengths included; link_host
// then marks the host as mixed.
std::optional<std::string> host_to_unicode(const std::string& host) {
    UErrorCode status = U_ZERO_ERROR;
    Uts46 idna = open_uts46(status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out(host.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const auto length =
        uidna_nameToUnicodeUTF8(idna.get(), host.data(), static_cast<std::int32_t>(host.size()),
                                out.data(), static_cast<std::int32_t>(out.size()), &info, &status);
    if (U_FAILURE(status) || info.errors != 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace folionix::engine
