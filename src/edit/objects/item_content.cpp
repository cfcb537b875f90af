#include "edit/objects/item_content.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "edit/number_text.hpp"
#include "edit/objects/shaped_text_box.hpp"
#include "edit/objects/text_box_layout.hpp"
#include "edit/text/page_object_services.hpp"
#include "fonts/font_program.hpp"
#include "fonts/name_table.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/subset_text.hpp"
#include "fonts/unicode_cmap.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

std::string frame_opening(const geom::Matrix& m) {
    return fmt::format("q {} {} {} {} {} {} cm\n", pdf_number(m.a), pdf_number(m.b),
                       pdf_number(m.c), pdf_number(m.d), pdf_number(m.e), pdf_number(m.f));
}

// Where a line of measured width starts, by the box's alignment; justified lines start left.
double line_start(const AddedText& text, double left, double right, double width) {
    switch (text.align) {
        case 1:
            return left + (right - left - width) * 0.5;
        case 2:
            return right - width;
        default:
            return left;
    }
}

double baseline(const AddedText& text, double top, std::size_t index) {
    return top - (0.95 + 1.2 * static_cast<double>(index)) * text.size;
}

std::string text_state(std::string_view resource, const AddedText& text) {
    return fmt::format("BT /{} {} Tf {}\n", resource, format_number(text.size),
                       fill_colour_op(text.r, text.g, text.b));
}

bool all_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

Result<ItemContent> standard_text_content(const AddedText& text, const geom::Matrix& display) {
    const std::string face = standard_face_name(text);
    std::string resource = "FXF" + face;
    std::erase(resource, '-');
    cos::Dictionary font{{"Type", cos::Object::name("Font")},
                         {"Subtype", cos::Object::name("Type1")},
                         {"BaseFont", cos::Object::name(face)}};
    // Courier's built-in encoding shows ASCII the same way; anything else needs WinAnsi.
    if (!(text.family == 2 && all_ascii(text.text)))
        font.set("Encoding", cos::Object::name("WinAnsiEncoding"));

    const auto [left, bottom, right, top] = text_box_bounds(text);
    std::string out = frame_opening(display) + text_state(resource, text);
    const std::vector<std::string> lines = text_box_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string bytes = fonts::winansi_text(lines[i]);
        const double width = standard_width(text, lines[i]);
        double word_spacing = 0;
        const auto spaces = std::count(bytes.begin(), bytes.end(), ' ');
        if (text.align == 3 && i + 1 < lines.size() && spaces > 0)
            word_spacing = std::max(right - left - width, 0.0) / static_cast<double>(spaces);
        out += fmt::format("1 0 0 1 {} {} Tm {} Tw {} Tj\n",
                           format_number(line_start(text, left, right, width)),
                           format_number(baseline(text, top, i)), format_number(word_spacing),
                           fonts::pdf_literal_string(bytes));
    }
    close_text_box(out);
    cos::Dictionary fonts_dict{{resource, std::move(font)}};
    return ItemContent{std::move(out), cos::Dictionary{{"Font", std::move(fonts_dict)}}};
}

// Arabic, Hebrew and Thai in a standard-face box: its script's clusters as Type3 glyphs.
Result<ItemContent> shaped_text_content(cos::Document& document, const AddedText& text,
                                        const geom::Matrix& display,
                                        const cos::Dictionary& page_fonts) {
    const std::vector<LinePlan> lines = FOLIONIX_TRY(plan_shaped_lines(text));
    ItemContent plain = FOLIONIX_TRY(standard_text_content(text, display));
    cos::Dictionary fonts_dict = *plain.resources.get("Font")->as_dict();
    // The frame (q, display matrix, cm) without the plain writer's text object.
    std::string out = frame_opening(display);
    FOLIONIX_TRY_VOID(write_shaped_text_box(document, text, lines, page_fonts, fonts_dict, out));
    out += "Q\n";
    return ItemContent{std::move(out), cos::Dictionary{{"Font", std::move(fonts_dict)}}};
}

// Whether a shaped line goes out with its logical text. Readers put a right-to-left line's
// glyphs back in reading order themselves, and a logical text spread over them confuses that
// order where directions mix; a cluster of several glyphs (Thai vowels and tone marks,
// combining marks) needs it, since each glyph would otherwise give the whole cluster.
bool needs_logical_text(std::string_view line) {
    if (!fonts::needs_shaping(line))
        return false;
    bool right_to_left = false;
    for (std::size_t pos = 0; pos < line.size();) {
        const base::Utf8Step step = base::next_utf8(line, pos);
        pos += std::max<std::size_t>(step.length, 1);
        const auto c = static_cast<UChar32>(step.code_point);
        if (u_charType(c) == U_NON_SPACING_MARK)
            return true;
        const UCharDirection direction = u_charDirection(c);
        right_to_left = right_to_left || direction == U_RIGHT_TO_LEFT ||
                        direction == U_RIGHT_TO_LEFT_ARABIC;
    }
    return !right_to_left;
}

// A box in an installed or document font: its lines shaped and embedded as one subset. A line
// holding right-to-left, Thai or combining text is drawn in visual order, glyph clusters the
// subset's map can only give whole; its logical text goes with it for readers to extract.
Result<ItemContent> embedded_text_content(cos::Document& document, const AddedText& text,
                                          const geom::Matrix& display,
                                          const cos::Dictionary& page_fonts) {
    const std::span<const std::uint8_t> program(*text.font);
    // A font the user installed may forbid embedding; ask its licence before copying it in.
    if (auto allowed = fonts::check_embeddable(program); !allowed)
        return std::unexpected(Error::message(allowed.error().to_string()));
    auto family = fonts::family_name(program);
    if (!family)
        return std::unexpected(Error::message(family.error().to_string()));
    std::vector<std::string> lines;
    std::vector<bool> right_to_left;
    for (TextBoxLine& line : wrap_text_box(text)) {
        lines.push_back(std::move(line.text));
        right_to_left.push_back(line.right_to_left);
    }
    // Lines break at line feeds only: a carriage return left inside one has no code in any
    // font's text, and is refused as a letter the font lacks is.
    if (std::ranges::any_of(lines, [](const std::string& line) {
            return line.find('\r') != std::string::npos;
        }))
        return std::unexpected(error_font_cannot_encode());
    cos::Dictionary fonts_copy = page_fonts;
    auto set = fonts::embed_text_rows(document, fonts_copy, program, family->postscript_name,
                                      lines, text.size, right_to_left);
    if (!set && set.error().kind() == fonts::Error::Kind::Unencodable)
        return std::unexpected(error_font_cannot_encode());
    if (!set)
        return std::unexpected(Error::message(set.error().to_string()));

    const auto [left, bottom, right, top] = text_box_bounds(text);
    std::string out = frame_opening(display) + text_state(set->resource, text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double width = set->advances[i] * text.size;
        // Justified lines are not spread; a right-to-left one starts at the right edge.
        const double x = text.align == 3 && right_to_left[i]
                             ? right - width
                             : line_start(text, left, right, width);
        const bool logical_text = needs_logical_text(lines[i]);
        if (logical_text)
            out += fmt::format("/Span <</ActualText <FEFF{}>>> BDC\n", base::utf16_hex(lines[i]));
        out += fmt::format("1 0 0 1 {} {} Tm\n{}", format_number(x),
                           format_number(baseline(text, top, i)), set->shows[i]);
        if (logical_text)
            out += "EMC\n";
    }
    close_text_box(out);
    cos::Dictionary fonts_dict{{set->resource, *fonts_copy.get(set->resource)}};
    return ItemContent{std::move(out), cos::Dictionary{{"Font", std::move(fonts_dict)}}};
}

Result<ItemContent> picture_content(const cos::Document& document, const AddedPicture& picture,
                                    const geom::Matrix& display) {
    const cos::SharedObject image = document.get_object(picture.image.number);
    const cos::Stream* stream = image->as_stream();
    if (!stream || !stream->dict.get_name("Subtype").has_value() ||
        *stream->dict.get_name("Subtype") != "Image")
        return std::unexpected(Error::message("not an image"));
    const std::string resource = fmt::format("FXImg{}", picture.image.number);
    const double min_x = std::min(picture.x0, picture.x1);
    const double min_y = std::min(picture.y0, picture.y1);
    const double width = std::fabs(picture.x1 - picture.x0);
    const double height = std::fabs(picture.y1 - picture.y0);
    const geom::Matrix m = picture_unit_matrix(picture);
    std::string out = frame_opening(display);
    out += fmt::format("{} {} {} {} re W n {} {} {} {} {} {} cm /{} Do\nQ\n", format_number(min_x),
                       format_number(min_y), format_number(width), format_number(height),
                       format_number(m.a * width), format_number(m.b * height),
                       format_number(m.c * width), format_number(m.d * height),
                       format_number(m.e * width + min_x), format_number(m.f * height + min_y),
                       resource);
    cos::Dictionary names{{resource, cos::Object(picture.image)}};
    return ItemContent{std::move(out), cos::Dictionary{{"XObject", std::move(names)}}};
}

}  // namespace

geom::Matrix picture_unit_matrix(const AddedPicture& picture) {
    const auto clamp = [](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 0.45); };
    const double left = clamp(picture.crop_left), right = clamp(picture.crop_right);
    const double bottom = clamp(picture.crop_bottom), top = clamp(picture.crop_top);
    const double sx = 1 / std::max(1 - left - right, 0.05);
    const double sy = 1 / std::max(1 - bottom - top, 0.05);
    geom::Matrix m{sx, 0, 0, sy, -left * sx, -bottom * sy};
    if (picture.flip_h)
        m.a = -m.a, m.c = -m.c, m.e = 1 - m.e;
    if (picture.flip_v)
        m.b = -m.b, m.d = -m.d, m.f = 1 - m.f;
    for (int turn = 0; turn < (picture.turns & 3); ++turn)
        m = geom::Matrix{-m.b, m.a, -m.d, m.c, 1 - m.f, m.e};
    return m;
}

Result<ItemContent> build_item_content(cos::Document& document, const AddedItem& item,
                                       const geom::Matrix& display,
                                       const cos::Dictionary& page_fonts) {
    if (const auto* picture = std::get_if<AddedPicture>(&item))
        return picture_content(document, *picture, display);
    const auto& text = std::get<AddedText>(item);
    if (text.font)
        return embedded_text_content(document, text, display, page_fonts);
    if (fonts::needs_shaping(text.text))
        return shaped_text_content(document, text, display, page_fonts);
    return standard_text_content(text, display);
}

}  // namespace folionix::edit
