/*
 * Converts Indic text between visual order, where a vowel sign drawn left of its consonants comes
 * first, and logical order, where it follows them. Both directions decode UTF-8, carry the sign
 * and its following marks across one consonant cluster, and encode again. They share one cluster
 * scanner, so both use the same rule for where a cluster ends. Text with nothing in U+0900 to
 * U+0D7F is returned unchanged.
 */
#include "edit/text/indic_order.hpp"

#include "base/utf8.hpp"

namespace folionix::edit {
namespace {

bool in(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool is_consonant(char32_t c) {
    return in(c, 0x0915, 0x0939) || in(c, 0x0958, 0x095F) || in(c, 0x0978, 0x097F) ||
           in(c, 0x0995, 0x09B9) || in(c, 0x09DC, 0x09DF) || in(c, 0x0A15, 0x0A39) ||
           in(c, 0x0A59, 0x0A5E) || in(c, 0x0A95, 0x0AB9) || in(c, 0x0B15, 0x0B39) ||
           in(c, 0x0B5C, 0x0B5F) || in(c, 0x0B95, 0x0BB9) || in(c, 0x0C15, 0x0C39) ||
           in(c, 0x0C58, 0x0C5A) || in(c, 0x0C95, 0x0CB9) || c == 0x0CDE || in(c, 0x0D15, 0x0D3A);
}

bool is_nukta(char32_t c) {
    return c == 0x093C || c == 0x09BC || c == 0x0A3C || c == 0x0ABC || c == 0x0B3C;
}

bool is_virama(char32_t c) {
    return c == 0x094D || c == 0x09CD || c == 0x0A4D || c == 0x0ACD || c == 0x0B4D || c == 0x0BCD ||
           c == 0x0C4D || c == 0x0CCD || c == 0x0D4D;
}

bool is_joiner(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

// Vowel signs drawn wholly to the left of the cluster. Signs with parts on both sides, such as
// U+09CB, are not listed and so keep their place.
bool is_pre_base_vowel(char32_t c) {
    return c == 0x093F || c == 0x09BF || c == 0x09C7 || c == 0x09C8 || c == 0x0A3F || c == 0x0ABF ||
           c == 0x0B3F || c == 0x0BC6 || c == 0x0BC7 || c == 0x0BC8 || c == 0x0D46 || c == 0x0D47 ||
           c == 0x0D48;
}

bool is_following_sign(char32_t c) {
    return in(c, 0x0901, 0x0903) || in(c, 0x0981, 0x0983) || in(c, 0x0A01, 0x0A03) ||
           in(c, 0x0A81, 0x0A83) || in(c, 0x0B01, 0x0B03);
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    // Each step must have a nonzero length, or the loop would not end.
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += step.length;
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        base::append_utf8(out, c);
    return out;
}

bool has_indic(std::u32string_view text) {
    for (const char32_t c : text) {
        if (in(c, 0x0900, 0x0D7F))
            return true;
    }
    return false;
}

std::size_t after_following_signs(std::u32string_view text, std::size_t pos) {
    while (pos < text.size() && is_following_sign(text[pos]))
        ++pos;
    return pos;
}

}  // namespace

// Returns the index just past the cluster, or start itself when no consonant stands there, which
// callers can read as an empty cluster.
std::size_t indic_cluster_end(std::u32string_view text, std::size_t start) {
    if (start >= text.size() || !is_consonant(text[start]))
        return start;
    std::size_t pos = start;
    // Each turn takes a consonant with its optional nukta and goes on only through a virama:
    // U+0915 U+094D U+0937 from index 0 ends at 3.
    while (true) {
        ++pos;  // the consonant
        if (pos < text.size() && is_nukta(text[pos]))
            ++pos;
        if (pos >= text.size() || !is_virama(text[pos]))
            return pos;
        ++pos;
        if (pos < text.size() && is_joiner(text[pos]))
            ++pos;
        // A virama with no consonant after it still belongs to the cluster, along with its joiner.
        if (pos >= text.size() || !is_consonant(text[pos]))
            return pos;
    }
}

std::string indic_visual_to_logical(std::string_view text) {
    const std::u32string chars = decode(text);
    if (!has_indic(chars))
        return std::string(text);
    std::u32string out;
    for (std::size_t a = 0; a < chars.size();) {
        // For U+093F U+0915 U+094D U+0937, a is 0, i is 1 and e is 4, so the three cluster
        // characters go out first and U+093F last.
        if (is_pre_base_vowel(chars[a])) {
            const std::size_t i = after_following_signs(chars, a + 1);
            const std::size_t e = indic_cluster_end(chars, i);
            // A sign with no cluster after it falls through and is copied where it stands.
            if (e > i) {
                out.append(chars, i, e - i);
                out.append(chars, a, i - a);
                a = e;
                continue;
            }
        }
        out.push_back(chars[a]);
        ++a;
    }
    return encode(out);
}

std::string reorder_indic_matras(std::string_view text) {
    const std::u32string chars = decode(text);
    if (!has_indic(chars))
        return std::string(text);
    std::u32string out;
    for (std::size_t b = 0; b < chars.size();) {
        if (is_consonant(chars[b])) {
            const std::size_t e = indic_cluster_end(chars, b);
            // For U+0915 U+093F U+0902, e is 1 and f is 3, so the sign and its mark are written
            // before the consonant.
            if (e < chars.size() && is_pre_base_vowel(chars[e])) {
                const std::size_t f = after_following_signs(chars, e + 1);
                out.append(chars, e, f - e);
                out.append(chars, b, e - b);
                b = f;
            } else {
                // The cluster holds at least one consonant here, so e is past b and the loop
                // advances.
                out.append(chars, b, e - b);
                b = e;
            }
            continue;
        }
        out.push_back(chars[b]);
        ++b;
    }
    return encode(out);
}

}  // namespace folionix::edit
