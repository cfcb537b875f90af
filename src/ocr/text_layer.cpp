#include "ocr/text_layer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/utf8.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "ocr/glyph_extent.hpp"
#include "ocr/line_reach.hpp"

namespace folionix::ocr {
namespace {

// Text readers cut a word where a letter's origin lies more than half a point across the line
// from its first letter's (pdftotext does), and the fragments of a word cut near the end of a
// line's reach land on two lines, where a search no longer finds the word. A word turned off
// the page's axes, as on a scan turned askew, whose letters drift across the nearer axis by
// more than this is marked as one word: a span whose ActualText is the word, which such
// readers take whole.
constexpr double kLetterDrift = 0.25;

// How far the origins of the word's letters drift across the nearer axis of the page, from the
// first letter's to the last one's.
double letter_drift(const PlacedWord& word, double width) {
    const std::string_view text = word.text;
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += base::next_utf8(text, pos).length)
        last = pos;
    const double reach = fonts::helvetica_text_width(text.substr(0, last), 1.0) / width;
    return std::min(std::fabs(word.along[0]), std::fabs(word.along[1])) * reach;
}

// The word as its glyphs show it, as a PDF text string in UTF-16BE hex: WinAnsi's characters
// as they are, a tab as a space and every other character as "?", as winansi_text writes them.
std::string actual_text(std::string_view text) {
    std::string out = "<FEFF";
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        char32_t c = step.code_point == U'\t' ? U' ' : step.code_point;
        if (!fonts::winansi_byte(c)) c = U'?';
        fmt::format_to(std::back_inserter(out), "{:04X}", static_cast<std::uint32_t>(c));
    }
    out += '>';
    return out;
}

}  // namespace

std::string layer_number(double value) {
    if (!(std::fabs(value) >= 1e-9)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string text_layer_content(std::span<const PlacedWord> placed) {
    std::string out = "/OCR BMC\nq\nBT\n3 Tr\n/FXHelv 1 Tf\n";
    constexpr double h = kCapHeight - kDescender;
    std::vector<PlacedWord> words(placed.begin(), placed.end());
    bridge_reach_cuts(words);
    for (const PlacedWord& word : words) {
        const std::string bytes = fonts::winansi_text(word.text);
        const double width = fonts::helvetica_text_width(word.text, 1.0);
        const double height = std::hypot(word.across[0], word.across[1]);
        if (!(width > 0) || !(height > 0)) continue;
        const double a = word.along[0] / width, b = word.along[1] / width;
        const double c = word.across[0] / h, d = word.across[1] / h;
        const double e = word.origin[0] - kDescender * c;
        const double f = word.origin[1] - kDescender * d;
        const bool one_word = letter_drift(word, width) > kLetterDrift;
        if (one_word)
            fmt::format_to(std::back_inserter(out), "/Span <</ActualText {}>> BDC\n",
                           actual_text(word.text));
        fmt::format_to(std::back_inserter(out), "{} {} {} {} {} {} Tm {} Tj\n", layer_number(a),
                       layer_number(b), layer_number(c), layer_number(d), layer_number(e),
                       layer_number(f), fonts::pdf_literal_string(bytes));
        if (one_word) out += "EMC\n";
    }
    out += "ET\nQ\nEMC\n";
    return out;
}

}  // namespace folionix::ocr
