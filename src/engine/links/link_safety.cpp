/*
 * Decides whether an address found in a document may be opened, and what to tell the user about
 * its host. check_link_uri narrows an address by length, characters, scheme and structure, then
 * hands it to parse_url, and a mailto address also to check_mailto_body. link_host takes the
 * parsed host and, when a label is in xn-- form, converts the host to Unicode and judges the mix
 * of scripts in each label. Nothing is kept between calls.
 */
#include "engine/links/link_safety.hpp"

#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <bitset>
#include <cstdint>
#include <memory>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/links/url_host.hpp"

namespace folionix::engine {
namespace {

struct Decoded {
    char32_t cp;
    std::size_t end;
};

// Reads one code point at pos, which must be below s.size(), and gives the position after it. An
// ill-formed sequence yields U+FFFD and still moves forward, so loops that continue from `end`
// finish.
Decoded decode_at(std::string_view s, std::size_t pos) {
    auto i = static_cast<std::int32_t>(pos);
    UChar32 cp = 0;
    U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(s.data()), i,
                    static_cast<std::int32_t>(s.size()), cp);
    return {static_cast<char32_t>(cp), static_cast<std::size_t>(i)};
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string ascii_lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

// Percent-decodes, then reads the bytes as UTF-8 with every ill-formed sequence as U+FFFD.
std::string percent_decode_lossy(std::string_view s) {
    const std::string bytes = base::percent_decode(s);
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto d = decode_at(bytes, pos);
        std::uint8_t buf[4];
        std::int32_t n = 0;
        UBool error = false;
        U8_APPEND(buf, n, 4, static_cast<UChar32>(d.cp), error);
        (void)error;
        text.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
        pos = d.end;
    }
    return text;
}

using ScriptSet = std::bitset<USCRIPT_CODE_LIMIT>;

// The augmented script set of UTS #39: Han also stands for the Chinese, Japanese and Korean
// writing systems, Kana for Japanese, Hangul for Korean, Bopomofo for Chinese.
std::optional<ScriptSet> augmented_scripts(UChar32 c) {
    UScriptCode codes[USCRIPT_CODE_LIMIT];
    UErrorCode status = U_ZERO_ERROR;
    const auto count = uscript_getScriptExtensions(c, codes, USCRIPT_CODE_LIMIT, &status);
    // An empty set fits no script, so a failed lookup makes the label count as mixed; nullopt
    // below means the opposite, a character that fits every script, such as a digit or hyphen.
    if (U_FAILURE(status))
        return ScriptSet{};
    if (count == 1 && (codes[0] == USCRIPT_COMMON || codes[0] == USCRIPT_INHERITED)) {
        return std::nullopt;
    }
    ScriptSet set;
    for (std::int32_t i = 0; i < count; ++i) {
        if (codes[i] != USCRIPT_UNKNOWN)
            set.set(static_cast<std::size_t>(codes[i]));
    }
    if (set.test(USCRIPT_HAN)) {
        set.set(USCRIPT_HAN_WITH_BOPOMOFO).set(USCRIPT_JAPANESE).set(USCRIPT_KOREAN);
    }
    if (set.test(USCRIPT_HIRAGANA) || set.test(USCRIPT_KATAKANA))
        set.set(USCRIPT_JAPANESE);
    if (set.test(USCRIPT_HANGUL))
        set.set(USCRIPT_KOREAN);
    if (set.test(USCRIPT_BOPOMOFO))
        set.set(USCRIPT_HAN_WITH_BOPOMOFO);
    return set;
}

// Intersects the script sets of the label's characters: if one script covers them all, the label
// passes. Otherwise Latin may be mixed only with Japanese, Korean or Han with Bopomofo, tested on
// the characters that aren't Latin. Latin "a" with Cyrillic "б" leaves `all` empty and only
// Cyrillic in without_latin, so it fails; Latin with Han and Hiragana leaves Japanese and passes.
bool label_is_restricted_enough(std::string_view label) {
    ScriptSet all;
    all.set();
    ScriptSet without_latin = all;
    for (std::size_t pos = 0; pos < label.size();) {
        const auto d = decode_at(label, pos);
        pos = d.end;
        const auto set = augmented_scripts(static_cast<UChar32>(d.cp));
        if (!set)
            continue;
        all &= *set;
        if (!set->test(USCRIPT_LATIN))
            without_latin &= *set;
    }
    if (all.any())
        return true;
    return without_latin.test(USCRIPT_JAPANESE) || without_latin.test(USCRIPT_KOREAN) ||
           without_latin.test(USCRIPT_HAN_WITH_BOPOMOFO);
}

// Empty labels are passed on too: "a.b." gives "a", "b" and "".
template <typename F>
void for_each_label(std::string_view host, F&& f) {
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        f(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            return;
        start = dot + 1;
    }
}

// Upper-case letters aren't covered, so the text must be lower-cased first.
bool is_word_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

bool is_hidden_char(char32_t c) {
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F))
        return true;
    if (c != 0x20 && u_isUWhiteSpace(static_cast<UChar32>(c)))
        return true;
    // Zero-width characters, direction controls, invisible operators and the byte order mark, none
    // of which Unicode counts as white space.
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool is_scheme_char(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// The scheme is matched in any case, but "//" must be there: "http:example.com" has no authority
// here.
std::optional<std::string_view> link_authority(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto scheme = ascii_lowered(address.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    auto rest = address.substr(colon + 1);
    if (rest.size() < 2 || !rest.starts_with("//"))
        return std::nullopt;
    rest.remove_prefix(2);
    // A backslash ends the authority too, as it does for http and https in parse_url, so both stop
    // at the same place.
    return rest.substr(0, rest.find_first_of("/?#\\"));
}

std::optional<std::string_view> raw_link_host(std::string_view address) {
    auto authority = link_authority(address);
    if (!authority)
        return std::nullopt;
    auto rest = *authority;
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    if (rest.empty())
        return std::nullopt;
    // Colons inside brackets belong to the IPv6 address, so this case returns before the port is
    // cut off at the first colon.
    if (rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return rest.substr(0, close + 1);
    }
    const auto host = rest.substr(0, rest.find(':'));
    if (host.empty())
        return std::nullopt;
    return host;
}

std::optional<LinkHost> link_host(std::string_view address) {
    // Needed before parse_url, which skips any number of slashes after the colon and would find a
    // host in "http:example.com".
    if (!raw_link_host(address))
        return std::nullopt;
    const auto url = parse_url(address);
    if (!url || !url->host)
        return std::nullopt;
    LinkHost result{*url->host, false, false};
    for_each_label(result.host, [&](std::string_view label) {
        if (label.size() >= 4 && label.starts_with("xn--"))
            result.internationalized = true;
    });
    if (!result.internationalized)
        return result;
    const auto unicode = host_to_unicode(result.host);
    if (!unicode) {
        // A host that won't convert can't be judged by its scripts, so it is reported as mixed
        // rather than left unmarked.
        result.mixed_scripts = true;
        return result;
    }
    for_each_label(*unicode, [&](std::string_view label) {
        if (!result.mixed_scripts && !label_is_restricted_enough(label)) {
            result.mixed_scripts = true;
        }
    });
    return result;
}

std::optional<LinkUriError> check_mailto_text(std::string_view text) {
    // An encoded word as in mail headers, "=?...?="; the search for its end starts after the
    // opening, so "=?=" alone doesn't count.
    if (const auto open = text.find("=?"); open != std::string_view::npos) {
        if (text.substr(open + 2).find("?=") != std::string_view::npos) {
            return LinkUriError::encoded_text();
        }
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        // Backslash escapes such as "\x61" or "\141".
        if (text[i] == '\\' && (next == 'x' || next == 'X' || (next >= '0' && next <= '9'))) {
            return LinkUriError::encoded_text();
        }
    }
    const auto lowered = ascii_lowered(text);
    for (std::size_t i = 0; i < lowered.size();) {
        if (!is_word_byte(lowered[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < lowered.size() && is_word_byte(lowered[end]))
            ++end;
        const std::string_view word(lowered.data() + i, end - i);
        if ((word.starts_with("attach") || word.starts_with("insert")) && end < lowered.size()) {
            // Blanks, quotes and plus signs may stand between the word and "=", so "attachment ="
            // and "insert+=" are both caught, while "attach a file" is not.
            std::size_t k = end;
            while (k < lowered.size() &&
                   (lowered[k] == '\t' || lowered[k] == ' ' || lowered[k] == '"' ||
                    lowered[k] == '\'' || lowered[k] == '+')) {
                ++k;
            }
            if (k < lowered.size() && lowered[k] == '=')
                return LinkUriError::mailto_attachment();
        }
        i = end;
    }
    return std::nullopt;
}

// Checks layer by layer: "%2561ttach=x" becomes "%61ttach=x", then "attach=x", which is refused.
// It ends early once decoding changes nothing; the limit of eight decodings bounds the work, and
// the form after the last one is still checked.
std::optional<LinkUriError> check_mailto_body(std::string_view body) {
    std::string current(body);
    for (int pass = 0; pass < 8; ++pass) {
        if (auto error = check_mailto_text(current))
            return error;
        auto decoded = percent_decode_lossy(current);
        if (decoded == current)
            return std::nullopt;
        current = std::move(decoded);
    }
    return check_mailto_text(current);
}

std::expected<std::string, LinkUriError> check_link_uri(std::string_view address) {
    const auto trimmed = base::trim_white_space(address);
    if (trimmed.empty())
        return std::unexpected(LinkUriError::empty());
    // Counts code points, not bytes, and runs to the end even after a hidden character, because
    // the length is reported first and must be complete.
    std::uint64_t length = 0;
    bool hidden = false;
    for (std::size_t pos = 0; pos < trimmed.size();) {
        const auto d = decode_at(trimmed, pos);
        pos = d.end;
        ++length;
        hidden = hidden || is_hidden_char(d.cp);
    }
    if (length > 2048)
        return std::unexpected(LinkUriError::too_long(length));
    if (hidden)
        return std::unexpected(LinkUriError::hidden_characters());
    const auto colon = trimmed.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::unexpected(LinkUriError::incomplete());
    }
    const auto written_scheme = trimmed.substr(0, colon);
    const char first = written_scheme.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
        return std::unexpected(LinkUriError::incomplete());
    }
    for (char c : written_scheme) {
        if (!is_scheme_char(static_cast<unsigned char>(c))) {
            return std::unexpected(LinkUriError::incomplete());
        }
    }
    const auto scheme = ascii_lowered(written_scheme);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        return std::unexpected(LinkUriError::scheme(scheme));
    }
    const auto after_colon = trimmed.substr(colon + 1);
    if (scheme == "mailto") {
        if (after_colon.empty())
            return std::unexpected(LinkUriError::incomplete());
    } else {
        // parse_url drops what stands before "@", so a space there has to be looked for here.
        const auto authority = link_authority(trimmed);
        if (!authority || authority->find(' ') != std::string_view::npos || !link_host(trimmed)) {
            return std::unexpected(LinkUriError::incomplete());
        }
    }
    const auto url = parse_url(trimmed);
    if (!url || url->scheme != scheme)
        return std::unexpected(LinkUriError::incomplete());
    if (scheme == "mailto") {
        if (auto error = check_mailto_body(after_colon))
            return std::unexpected(*error);
    }
    // The address is returned as written apart from the outer white space; the parsed form serves
    // only as a check.
    return std::string(trimmed);
}

}  // namespace folionix::engine
