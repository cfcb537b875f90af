/*
 * Reads a default appearance string by splitting it at white space and scanning once from left to
 * right. Each known operator looks back at the tokens before it for its operands, and a later
 * match overwrites an earlier one. For "0.5 g /Helv 12 Tf" the result is colour "0.5 g", font
 * "Helv" and size 12.
 */
#include "forms/appearance/default_appearance.hpp"

#include <cmath>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

// The tokens are views into da, so they are valid only as long as its text is.
std::vector<std::string_view> da_tokens(std::string_view da) {
    std::vector<std::string_view> tokens;
    std::size_t start = std::string_view::npos;
    for (std::size_t pos = 0; pos < da.size();) {
        const base::Utf8Step step = base::next_utf8(da, pos);
        // A broken UTF-8 sequence never separates tokens; its bytes stay part of the token around
        // them.
        const bool blank = step.valid && base::is_white_space(step.code_point);
        if (blank && start != std::string_view::npos) {
            tokens.push_back(da.substr(start, pos - start));
            start = std::string_view::npos;
        } else if (!blank && start == std::string_view::npos) {
            start = pos;
        }
        pos += step.length;
    }
    // The last token has no blank after it to close it.
    if (start != std::string_view::npos) {
        tokens.push_back(da.substr(start));
    }
    return tokens;
}

// Doesn't check the range: callers must make sure that first + count stays within the tokens, as
// parse_da does with its tests on i.
bool all_numbers(const std::vector<std::string_view>& tokens, std::size_t first,
                 std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        if (!read_float(tokens[i])) {
            return false;
        }
    }
    return true;
}

std::string joined(const std::vector<std::string_view>& tokens, std::size_t first,
                   std::size_t count, std::string_view op) {
    std::string out;
    for (std::size_t i = first; i < first + count; ++i) {
        out += tokens[i];
        out += ' ';
    }
    out += op;
    return out;
}

}  // namespace

DefaultAppearance parse_da(std::string_view da) {
    DefaultAppearance result;
    const std::vector<std::string_view> tokens = da_tokens(da);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (token == "g" && i >= 1 && all_numbers(tokens, i - 1, 1)) {
            // The operands are kept as written, so "0.50 g" isn't reformatted.
            result.colour = joined(tokens, i - 1, 1, "g");
        } else if (token == "rg" && i >= 3 && all_numbers(tokens, i - 3, 3)) {
            result.colour = joined(tokens, i - 3, 3, "rg");
        } else if (token == "k" && i >= 4 && all_numbers(tokens, i - 4, 4)) {
            result.colour = joined(tokens, i - 4, 4, "k");
        } else if (token == "Tf" && i >= 2) {
            std::string_view font = tokens[i - 2];
            // The slash is optional here, and repeated ones are all removed.
            while (font.starts_with('/')) {
                font.remove_prefix(1);
            }
            result.font = std::string(font);
            const auto size = read_float(tokens[i - 1]);
            // Tf takes effect even with an unusable size: the font is kept and an unreadable,
            // negative or non-finite size becomes 0, replacing any earlier one. A size of 500
            // becomes 300.
            result.size =
                size && std::isfinite(*size) && *size >= 0 ? std::min(*size, kMaxDaFontSize) : 0.0;
        }
    }
    return result;
}

double da_font_size(std::string_view da) {
    return parse_da(da).size;
}

}  // namespace folionix::forms
