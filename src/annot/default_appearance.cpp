/*
 * Scans a /DA string token by token for its colour and size operators and takes the operands that
 * stand just before each one, so a later usable operator replaces an earlier one. Operands that
 * don't parse leave the previous value standing. Limits are applied once, after the scan.
 */
#include "annot/default_appearance.hpp"

#include <algorithm>
#include <string>

#include "annot/text_tokens.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {

DefaultAppearance read_da(const cos::Dictionary& annotation) {
    DefaultAppearance result;
    const cos::Object* value = annotation.get("DA");
    const cos::String* string = value ? value->as_string() : nullptr;
    const std::string text = string ? cos::utf8::decode_lossy(string->bytes) : std::string();
    const std::vector<std::string_view> tokens = split_white_space(text);
    // Starts at 1 because an operator needs at least one operand token before it.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string_view op = tokens[i];
        if (op == "g") {
            if (const auto gray = parse_decimal(tokens[i - 1])) {
                result.colour = {*gray, *gray, *gray};
            }
        } else if (op == "rg" && i >= 3) {
            const auto r = parse_decimal(tokens[i - 3]);
            const auto g = parse_decimal(tokens[i - 2]);
            const auto b = parse_decimal(tokens[i - 1]);
            if (r && g && b) {
                result.colour = {*r, *g, *b};
            }
        } else if (op == "Tf") {
            if (const auto size = parse_decimal(tokens[i - 1]); size && *size > 0) {
                result.font_size = *size;
            }
        }
    }
    // For example, "/Helv 900 Tf 1.5 0 0 rg" ends as size 400 and colour 1, 0, 0.
    result.font_size = std::min(result.font_size, kMaxDaFontSize);
    for (double& c : result.colour) {
        c = std::clamp(c, 0.0, 1.0);
    }
    return result;
}

}  // namespace folionix::annot
