#include "ocr/text_layer.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"

namespace folionix::ocr {
namespace {

// Glyph extents of Helvetica in units of the font size.
constexpr double kCapHeight = 0.718;
constexpr double kXHeight = 0.523;
constexpr double kDescender = -0.21;
constexpr double kSymbolTop = 0.72;  // words without a letter or digit

constexpr std::string_view kTallMarks = "bdfhijklt!?/\\()[]{}|'\"#$%&@";
constexpr std::string_view kDescenders = "gjpqy()[]{}|_";

bool alphanumeric(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool tall(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c < 0x80 && kTallMarks.find(static_cast<char>(c)) != std::string_view::npos) return true;
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE)) return true;
    return c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool descender(char32_t c) {
    return c < 0x80 && kDescenders.find(static_cast<char>(c)) != std::string_view::npos;
}

struct Extent {
    double top = 0;
    double bottom = 0;
};

Extent vertical_extent(std::string_view text) {
    bool any_alphanumeric = false, any_tall = false, any_descender = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        any_alphanumeric = any_alphanumeric || alphanumeric(step.code_point);
        any_tall = any_tall || tall(step.code_point);
        any_descender = any_descender || descender(step.code_point);
    }
    if (!any_alphanumeric) return {kSymbolTop, kDescender};
    return {any_tall ? kCapHeight : kXHeight, any_descender ? kDescender : 0.0};
}

// The middle of the values, the upper one of two middles: the edge most of a line's words
// reach, as the middles of their boxes in the recognised picture are taken.
double upper_middle(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The glyph extent of a line of words that share one box: the box is each edge's middle over
// the words, so the extent is the middle of the words' own extents. The extent of the whole
// line's text would take a cap height and a descender that most of its words lack, and the
// words would come out too small for their spacing, which text readers then take for gaps
// between columns.
Extent line_extent(std::span<const PlacedWord> words) {
    std::vector<double> tops, bottoms;
    for (const PlacedWord& word : words) {
        const Extent own = vertical_extent(word.text);
        tops.push_back(own.top);
        bottoms.push_back(own.bottom);
    }
    return {upper_middle(std::move(tops)), upper_middle(std::move(bottoms))};
}

}  // namespace

std::string layer_number(double value) {
    if (!(std::fabs(value) >= 1e-9)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

// Whether a word stands on the band of the word before it: the same height and direction,
// and its lower edge on the line through the first's, level or, further along, rising or
// falling as a line of a page scanned a little askew does (up to about 4 degrees).
bool same_band(const PlacedWord& a, const PlacedWord& b) {
    constexpr double kSteepest = 0.07;
    if (a.across != b.across) return false;
    const double height = std::hypot(a.across[0], a.across[1]);
    const double length = std::hypot(a.along[0], a.along[1]);
    if (!(height > 0) || !(length > 0)) return false;
    const double dx = b.origin[0] - a.origin[0], dy = b.origin[1] - a.origin[1];
    const double up = std::fabs(dx * a.across[0] + dy * a.across[1]) / height;
    const double on = (dx * a.along[0] + dy * a.along[1]) / length;
    return up < 1e-3 || (on > 0 && up <= kSteepest * on);
}

std::string text_layer_content(std::span<const PlacedWord> words) {
    std::string out = "/OCR BMC\nq\nBT\n3 Tr\n/FXHelv 1 Tf\n";
    // Words that share a band are one line: they take one glyph extent, the middle of theirs,
    // so that they get one baseline and one size, and text readers keep them together.
    std::vector<Extent> extents(words.size());
    for (std::size_t start = 0; start < words.size();) {
        std::size_t end = start + 1;
        while (end < words.size() && same_band(words[end - 1], words[end])) ++end;
        const Extent extent = line_extent(words.subspan(start, end - start));
        for (std::size_t i = start; i < end; ++i) extents[i] = extent;
        start = end;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const PlacedWord& word = words[i];
        const std::string bytes = fonts::winansi_text(word.text);
        const double width = fonts::helvetica_text_width(word.text, 1.0);
        const double height = std::hypot(word.across[0], word.across[1]);
        if (!(width > 0) || !(height > 0)) continue;
        const Extent extent = extents[i];
        const double h = extent.top - extent.bottom;
        const double a = word.along[0] / width, b = word.along[1] / width;
        const double c = word.across[0] / h, d = word.across[1] / h;
        const double e = word.origin[0] - extent.bottom * word.across[0] / h;
        const double f = word.origin[1] - extent.bottom * word.across[1] / h;
        fmt::format_to(std::back_inserter(out), "{} {} {} {} {} {} Tm {} Tj\n", layer_number(a),
                       layer_number(b), layer_number(c), layer_number(d), layer_number(e),
                       layer_number(f), fonts::pdf_literal_string(bytes));
    }
    out += "ET\nQ\nEMC\n";
    return out;
}

}  // namespace folionix::ocr
