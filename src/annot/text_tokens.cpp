/*
 * Cuts UTF-8 text into tokens and reads a token as a number, without copying text. The tokens are
 * views, so the source text must outlive them.
 */
#include "annot/text_tokens.hpp"

#include <charconv>
#include <cmath>

#include "base/white_space.hpp"

namespace folionix::annot {

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        // Bytes that are not valid UTF-8 never count as a separator; they stay in the token around
        // them.
        if (step.valid && base::is_white_space(step.code_point)) {
            if (pos > start) {
                tokens.push_back(text.substr(start, pos - start));
            }
            start = pos + step.length;
        }
        pos += step.length;
    }
    // Text that does not end in white space still has its last token open here.
    if (pos > start) {
        tokens.push_back(text.substr(start, pos - start));
    }
    return tokens;
}

std::optional<double> parse_decimal(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    // Only digits, one sign in front and a point: from_chars would also take "inf" and "nan".
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The end check refuses tokens that pass the character test but are only partly a number:
    // "1-2" stops after the 1. "1e999" is refused as out of range.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace folionix::annot
