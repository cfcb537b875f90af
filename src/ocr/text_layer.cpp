#include "ocr/text_layer.hpp"

#include <fmt/format.h>

#include <cmath>

#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "ocr/glyph_extent.hpp"

namespace folionix::ocr {

std::string layer_number(double value) {
    if (!(std::fabs(value) >= 1e-9)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string text_layer_content(std::span<const PlacedWord> words) {
    std::string out = "/OCR BMC\nq\nBT\n3 Tr\n/FXHelv 1 Tf\n";
    constexpr double h = kCapHeight - kDescender;
    for (const PlacedWord& word : words) {
        const std::string bytes = fonts::winansi_text(word.text);
        const double width = fonts::helvetica_text_width(word.text, 1.0);
        const double height = std::hypot(word.across[0], word.across[1]);
        if (!(width > 0) || !(height > 0)) continue;
        const double a = word.along[0] / width, b = word.along[1] / width;
        const double c = word.across[0] / h, d = word.across[1] / h;
        const double e = word.origin[0] - kDescender * c;
        const double f = word.origin[1] - kDescender * d;
        fmt::format_to(std::back_inserter(out), "{} {} {} {} {} {} Tm {} Tj\n", layer_number(a),
                       layer_number(b), layer_number(c), layer_number(d), layer_number(e),
                       layer_number(f), fonts::pdf_literal_string(bytes));
    }
    out += "ET\nQ\nEMC\n";
    return out;
}

}  // namespace folionix::ocr
