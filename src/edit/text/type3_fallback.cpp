/*
 * Turns characters into PDF Type3 glyphs and gathers them into a font. fallback_glyph_procedure
 * works on one character at a time, giving drawing operators and an advance in em. The caller
 * pairs these with codes as FallbackGlyph entries, and write_fallback_font stores them with
 * widths, an encoding and a ToUnicode map. Both halves share a glyph space of 1000 units per em,
 * so the factor 1000 in the procedures and the font's 0.001 matrix must change together.
 */
#include "edit/text/type3_fallback.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "fonts/glyph_outline.hpp"

namespace folionix::edit {
namespace {

std::string code_point_hex(char32_t c) {
    return fmt::format("{:04X}", static_cast<std::uint32_t>(c));
}

// Covers the Greek and Cyrillic blocks with their supplement, then Greek Extended; characters
// elsewhere keep the face's own advance.
bool is_narrowed(char32_t c) {
    return (c >= 0x0370 && c <= 0x052F) || (c >= 0x1F00 && c <= 0x1FFF);
}

std::string char_utf16_hex(char32_t c) {
    std::string out;
    base::append_utf16_hex(out, c);
    return out;
}

cos::Object plain_stream_object(std::string_view text) {
    return cos::Stream::make(cos::Dictionary{}, cos::Bytes(text.begin(), text.end()));
}

std::string without_spaces(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ')
            out.push_back(c);
    }
    return out;
}

constexpr std::size_t kMaxBfcharLines = 100;

constexpr std::string_view kCmapHead =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapType 2 def\n"
    "1 begincodespacerange\n<01> <FF>\nendcodespacerange\n";
// Opens with endbfchar because the loop that writes the mappings leaves its last block open.
constexpr std::string_view kCmapTail =
    "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

}  // namespace

// Whole values lose the decimal point and others keep up to four decimals: 12.5 becomes "12.5000",
// then "12.5". A tiny negative such as -0.00001 trims down to "-0", which is turned into "0".
// Fixed notation matters, since PDF numbers can't have an exponent.
std::string format_glyph_number(double value) {
    if (std::trunc(value) == value)
        return fmt::format("{}", static_cast<std::int64_t>(value));
    std::string text = fmt::format("{:.4f}", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

Result<GlyphProcedure> fallback_glyph_procedure(const fonts::BuiltinFont& face, char32_t c) {
    const auto outline = fonts::glyph_outline(face.data, c);
    if (!outline) {
        // Only this refusal has its own message; any other is reported as a missing glyph.
        if (outline.error() == fonts::OutlineRefusal::TooComplex)
            return std::unexpected(Error::message(fmt::format(
                "the {} fallback glyph U+{} is too complex", face.family, code_point_hex(c))));
        return std::unexpected(Error::message(fmt::format(
            "the {} fallback font has no glyph for U+{}", face.family, code_point_hex(c))));
    }
    double advance = outline->advance;
    double shift = 0;
    const double ink = outline->xmax - outline->xmin;
    // Leaves 0.05 em on each side of the ink. With ink from 0.2 to 0.7 the advance becomes 0.6 and
    // the shift -0.15, so the ink runs from 0.05 to 0.55. The shift must reach both the box and
    // the points below, or they would disagree.
    if (is_narrowed(c) && !outline->contours.empty() && ink > 0 && ink < advance) {
        advance = ink + 0.1;
        shift = 0.05 - outline->xmin;
    }
    const bool blank = outline->contours.empty();
    const auto n = [](double v) { return format_glyph_number(v); };
    // The box is rounded outwards, as d1 promises that no ink falls outside it: 12.3 on the left
    // becomes 12, 500.4 on the right 501. A glyph without contours gets a zero box but keeps its
    // advance. After d1 the procedure may not set colours; the glyph takes the text's.
    std::string text = fmt::format("{} 0 {} {} {} {} d1\n", n(1000 * advance),
                                   n(blank ? 0 : std::floor(1000 * (outline->xmin + shift))),
                                   n(blank ? 0 : std::floor(1000 * outline->ymin)),
                                   n(blank ? 0 : std::ceil(1000 * (outline->xmax + shift))),
                                   n(blank ? 0 : std::ceil(1000 * outline->ymax)));
    for (const auto& contour : outline->contours) {
        if (contour.empty())
            continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            text += fmt::format("{} {} {}\n", n(1000 * (contour[i].x + shift)),
                                n(1000 * contour[i].y), i == 0 ? "m" : "l");
        }
        text += "h\n";
    }
    // One fill covers all contours together, so the winding rule can leave the holes of letters
    // open; filling each by itself would paint them solid.
    text += "f\n";
    return GlyphProcedure{std::move(text), advance};
}

std::string write_fallback_font(cos::Document& document, cos::Dictionary& font_resources,
                                const fonts::BuiltinFont& face,
                                const std::vector<FallbackGlyph>& glyphs,
                                std::string_view font_name, std::string_view prefix) {
    cos::Dictionary char_procs;
    // The 1 is the first code, and the names after it take the codes that follow. Widths is
    // positional too, so glyphs must come sorted with codes 1 to n without gaps, or text would
    // show the wrong shapes.
    cos::Array differences{1};
    cos::Array widths;
    std::vector<std::string> bfchar_lines;
    for (const FallbackGlyph& glyph : glyphs) {
        const std::string name = fmt::format("g{:02X}", glyph.code);
        char_procs.set(name, document.add_object(plain_stream_object(glyph.procedure)));
        differences.push_back(cos::Object::name(name));
        widths.emplace_back(std::round(glyph.advance * 1000));
        bfchar_lines.push_back(
            fmt::format("<{:02X}> <{}>\n", glyph.code, char_utf16_hex(glyph.character)));
    }
    // A bfchar block may hold at most 100 mappings, so larger fonts get several blocks.
    std::string cmap(kCmapHead);
    // 240 glyphs give blocks of 100, 100 and 40. Each block but the last is closed here.
    for (std::size_t start = 0; start < bfchar_lines.size(); start += kMaxBfcharLines) {
        const std::size_t end = std::min(bfchar_lines.size(), start + kMaxBfcharLines);
        cmap += fmt::format("{} beginbfchar\n", end - start);
        for (std::size_t i = start; i < end; ++i)
            cmap += bfchar_lines[i];
        if (end < bfchar_lines.size())
            cmap += "endbfchar\n";
    }
    // Without glyphs the loop opens no block, so an empty one is opened to match the tail's
    // endbfchar.
    if (bfchar_lines.empty())
        cmap += "0 beginbfchar\n";
    cmap += kCmapTail;
    const cos::ObjectId to_unicode = document.add_object(plain_stream_object(cmap));
    // Flag value 4 marks a symbolic font, and 6 adds the serif bit for Mincho faces.
    const bool mincho = face.family.find("Mincho") != std::string_view::npos;
    const cos::ObjectId descriptor = document.add_object(cos::Dictionary{
        {"Type", cos::Object::name("FontDescriptor")},
        {"FontName",
         cos::Object::name(without_spaces(fmt::format("{}-{}", face.family, face.style)))},
        {"FontFamily", cos::Object::string(face.family)},
        {"Flags", mincho ? 6 : 4},
        {"ItalicAngle", 0}});
    cos::Dictionary font{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type3")},
        {"Name", cos::Object::name(font_name)},
        {"FontDescriptor", descriptor},
        {"FontBBox", cos::Array{0, -300, 1000, 1000}},
        {"FontMatrix", cos::Array{0.001, 0, 0, 0.001, 0, 0}},
        {"FirstChar", 1},
        {"LastChar", static_cast<std::int64_t>(glyphs.size())},
        {"Widths", std::move(widths)},
        {"Encoding", cos::Dictionary{{"Type", cos::Object::name("Encoding")},
                                     {"Differences", std::move(differences)}}},
        {"CharProcs", std::move(char_procs)},
        {"ToUnicode", to_unicode}};
    std::string resource(prefix);
    // Tries the bare prefix, then numbers from 1, so that a font already in the resources is never
    // replaced: with F and F1 taken, the result is F2.
    for (int i = 1; font_resources.contains_key(resource); ++i)
        resource = fmt::format("{}{}", prefix, i);
    font_resources.set(resource, cos::Object(std::move(font)));
    return resource;
}

}  // namespace folionix::edit
