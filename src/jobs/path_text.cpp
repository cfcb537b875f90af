/*
 * Turns a path's native bytes into UTF-8 text in one left-to-right pass. sequence_length judges
 * the bytes at an offset and returns a signed length, whose sign tells path_text whether to copy
 * that many bytes or put one replacement in their place.
 */
#include "jobs/path_text.hpp"

#include <cstddef>
#include <string_view>

namespace folionix::jobs {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at text[i], or the length of its maximal ill-formed
// prefix negated (at least 1), following the usual decoder practice.
long sequence_length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        return 1;
    }
    int need = 0;
    // These bounds apply to the second byte only. Narrowing them refuses overlong forms (after E0
    // and F0), surrogates (after ED) and values above U+10FFFF (after F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        if (i + k >= text.size()) {
            // The bad or missing byte is not counted, so it is judged afresh: E2 82 41 gives -2,
            // then 41 is kept as "A".
            return -k;
        }
        unsigned char b = byte(i + k);
        unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (b < l || b > h) {
            return -k;
        }
    }
    return need + 1;
}

}  // namespace

std::string path_text(const std::filesystem::path& path) {
    const std::string& raw = path.native();
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        // Never zero, so the loop always advances.
        long n = sequence_length(raw, i);
        if (n > 0) {
            out.append(raw, i, static_cast<std::size_t>(n));
            i += static_cast<std::size_t>(n);
        } else {
            out.append(kReplacement);
            i += static_cast<std::size_t>(-n);
        }
    }
    return out;
}

std::string file_name_text(const std::filesystem::path& path) {
    return path_text(path.filename());
}

}  // namespace folionix::jobs
