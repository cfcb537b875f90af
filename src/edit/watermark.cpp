/*
 * Draws watermarks and backgrounds by appending a content stream to each chosen page. Both entry
 * points check their input first, then remove old marks of their kind if asked, and then build the
 * new content page by page: prologue, opacity state, drawing operators, trailer. Text is laid out
 * by text_body, while pictures and stored pages share placed_xobject_ops. Positions are in the
 * page's display space, which the prologue receives as a matrix.
 */
#include "edit/watermark.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/mark_removal.hpp"
#include "edit/mark_resources.hpp"
#include "edit/number_text.hpp"
#include "edit/page_mark.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

// Also the least width text_body assumes for its widest line, so neither fitting a picture nor
// sizing text divides by zero.
constexpr double kMinNaturalSize = 0.01;
// Distance between baselines as a multiple of the font size.
constexpr double kLineAdvance = 1.15;
constexpr double kMinAutoSize = 6;
constexpr double kMaxAutoSize = 300;

// Runs before the document is touched, so an index out of range fails without removing or adding a
// mark.
Result<void> check_indices(const std::vector<pages::Page>& pages,
                           const std::vector<std::uint64_t>& indices) {
    for (const std::uint64_t index : indices) {
        if (index >= pages.size())
            return std::unexpected(Error::page_missing(index));
    }
    return {};
}

// Turns counter-clockwise about the origin and then moves the origin to (cx, cy), so whatever
// follows must be drawn around 0,0. At 90 degrees the first four numbers are about 0 1 -1 0, which
// takes the point (1, 0) to (0, 1) before the move.
std::string rotation_matrix(double degrees, double cx, double cy) {
    const double r = degrees * std::numbers::pi / 180.0;
    return fmt::format("{} {} {} {} {} {} cm", format_number(std::cos(r)),
                       format_number(std::sin(r)), format_number(-std::sin(r)),
                       format_number(std::cos(r)), format_number(cx), format_number(cy));
}

std::optional<char32_t> first_undrawable(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        i += step.length;
        if (step.code_point == U'\t')
            continue;
        // Malformed UTF-8 is refused along with characters that WinAnsi has no byte for.
        if (!step.valid || !fonts::winansi_byte(step.code_point))
            return step.code_point;
    }
    return std::nullopt;
}

// Lays the lines out as a block centred on the origin, which rotation_matrix has placed at the
// page centre plus the offsets. The block therefore turns about its own middle.
std::string text_body(const std::vector<std::string>& lines, const WatermarkSettings& s,
                      double width, double height, const MarkResources& resources) {
    std::vector<double> unit_widths;
    double widest = kMinNaturalSize;
    for (const std::string& line : lines) {
        // Measured at size 1, so a width at the final size is just a product, and the automatic
        // size can be found before any line is placed.
        unit_widths.push_back(fonts::helvetica_text_width(line, 1.0));
        widest = std::max(widest, unit_widths.back());
    }
    // A 600 x 800 page has a diagonal of 1000, so a widest line of 5 units gets size 500 / 5 =
    // 100. A widest line of 1 unit would get 500 and is held to 300; one of 100 units would get 5
    // and is raised to 6.
    const double size = s.font_size > 0 ? s.font_size
                                        : std::clamp(std::hypot(width, height) * 0.5 / widest,
                                                     kMinAutoSize, kMaxAutoSize);
    // The "cm" has to come before "BT", because PDF doesn't allow it inside a text object.
    std::string body = fmt::format(
        "/{} gs\n{}\nBT\n/{} {} Tf\n{}\n", resources.opacity_state,
        rotation_matrix(s.rotation, width * 0.5 + s.offset_x, height * 0.5 + s.offset_y),
        resources.font("FXHelv"), format_number(size),
        fill_colour_op(s.colour[0], s.colour[1], s.colour[2]));
    const double n = static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double x = -0.5 * (unit_widths[i] * size);
        // The first term lifts the first line by half the block's height, the second steps down
        // line by line, and the third lowers the baseline so that the letters, not their baseline,
        // sit on the middle. Two lines at size 100 get y = 57.5 - 35 = 22.5 and 57.5 - 115 - 35 =
        // -92.5.
        const double y = 0.5 * (n - 1) * kLineAdvance * size -
                         static_cast<double>(i) * kLineAdvance * size - 0.35 * size;
        body += text_line_ops(x, y, lines[i]);
    }
    body += "ET\n";
    return body;
}

}  // namespace

// The code is padded to at least four hex digits, so "Ж" shows as U+0416.
std::string standard_fonts_message(char32_t c) {
    std::string shown;
    base::append_utf8(shown, c);
    return fmt::format(
        "the standard fonts can't draw \"{}\" (U+{:04X}); only Western European characters can "
        "be added as text for now",
        shown, static_cast<std::uint32_t>(c));
}

Error error_standard_fonts_cannot_draw(char32_t c) {
    return Error::message(standard_fonts_message(c));
}

// "a\r\n\nb\n" gives "a", an empty line and "b"; empty text gives no lines at all.
std::vector<std::string> split_mark_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line feed after it, a carriage return at the end of the text stays in the
        // line.
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<char32_t> first_undrawable_in_lines(std::string_view text) {
    for (const std::string& line : split_mark_lines(text)) {
        if (const auto c = first_undrawable(line)) return c;
    }
    return std::nullopt;
}

std::string placed_xobject_ops(const PlacedXObject& placed, double page_width, double page_height,
                               double scale, double rotation, double offset_x, double offset_y,
                               std::string_view resource_name) {
    // A zero, negative or non-finite scale counts as 1, which is why add_watermark doesn't check
    // the scale.
    const double k = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    const double width = std::max(placed.width, kMinNaturalSize);
    const double height = std::max(placed.height, kMinNaturalSize);
    const double by_width = page_width / width;
    const double by_height = page_height / height;
    // The smaller ratio makes the whole picture fit: 300 x 200 on a 600 x 800 page gives 2 and 4,
    // so it is drawn at 600 x 400.
    const double fit = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
    const double s = k * fit;
    const double pw = width * s;
    const double ph = height * s;
    // An image XObject fills a 1 x 1 square, so its matrix carries the full drawn size, while a
    // page has its natural size already and takes just the factor. In the example above an image
    // gets "600 0 0 400 -300 -200 cm" and a page "2 0 0 2 -300 -200 cm".
    const std::string inner =
        placed.kind == PlacedXObject::Image
            ? fmt::format("{} 0 0 {} {} {} cm", format_number(pw), format_number(ph),
                          format_number(-0.5 * pw), format_number(-0.5 * ph))
            : fmt::format("{} 0 0 {} {} {} cm", format_number(s), format_number(s),
                          format_number(-0.5 * pw), format_number(-0.5 * ph));
    // A later "cm" acts on the drawing first, so the picture is scaled and centred on the origin
    // before it is turned and moved. Swapping the two would turn it about the wrong point.
    return fmt::format(
        "{}\n{}\n/{} Do\n",
        rotation_matrix(rotation, page_width * 0.5 + offset_x, page_height * 0.5 + offset_y), inner,
        resource_name);
}

// Everything about the settings that can be refused is refused before old marks are removed, so a
// bad text or number doesn't cost the user the existing watermark. A failure in the page loop
// returns at once and does not undo the pages already marked.
Result<void> add_watermark(cos::Document& document, const std::vector<std::uint64_t>& page_indices,
                           const WatermarkSettings& s, bool replace) {
    // Page ids do not change while marks are added, so one listing serves every page.
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    if (auto checked = check_indices(pages, page_indices); !checked)
        return checked;

    // Without a placed object the mark is text; with one, the text is neither checked nor drawn.
    const bool is_text = s.placed.kind == PlacedXObject::None;
    std::vector<std::string> lines;
    if (is_text) {
        const std::string_view trimmed = base::trim_white_space(s.text);
        if (trimmed.empty()) {
            return std::unexpected(Error::message("type the watermark text first"));
        }
        // The same trimmed text is checked and split, so the lines that are drawn are the lines
        // that passed.
        if (const auto c = first_undrawable_in_lines(trimmed))
            return std::unexpected(error_standard_fonts_cannot_draw(*c));
        lines = split_mark_lines(trimmed);
    }
    if (!std::isfinite(s.opacity) || !std::isfinite(s.rotation) || !std::isfinite(s.offset_x) ||
        !std::isfinite(s.offset_y) || !std::isfinite(s.font_size) || s.font_size < 0) {
        return std::unexpected(Error::message("invalid watermark settings"));
    }
    // Has to come before the loop, or it would take away the marks just added.
    if (replace) {
        auto removed = remove_page_marks(document, page_indices, PageMarkKind::Watermark);
        if (!removed)
            return std::unexpected(removed.error());
    }
    const double opacity = std::clamp(s.opacity, 0.0, 1.0);

    for (const std::uint64_t index : page_indices) {
        const pages::Page& page = pages[index];
        const auto size = pages::page_display_size(page.dict, document);
        const geom::Matrix display = pages::page_display_matrix(page.dict, document);
        auto resources = ensure_mark_resources(document, page, opacity, std::nullopt);
        if (!resources)
            return std::unexpected(resources.error());
        std::string content = page_mark_prologue(PageMarkKind::Watermark, "Watermark", display);
        if (is_text) {
            content += text_body(lines, s, size.width, size.height, *resources);
        } else {
            auto picture = add_placed_xobject_resource(document, page.id, s.placed.object);
            if (!picture)
                return std::unexpected(picture.error());
            // text_body writes this operator itself, so it is added here for placed objects alone.
            content += fmt::format("/{} gs\n", resources->opacity_state);
            content += placed_xobject_ops(s.placed, size.width, size.height, s.scale, s.rotation,
                                          s.offset_x, s.offset_y, *picture);
        }
        content += kPageMarkTrailer;
        auto appended =
            append_page_mark_stream(document, page.id, "Watermark", std::move(content), s.behind);
        if (!appended)
            return appended;
    }
    return {};
}

// Unlike a watermark, a background has no rotation or offset and is always appended with the flag
// for lying behind the page's content.
Result<void> add_background(cos::Document& document, const std::vector<std::uint64_t>& page_indices,
                            const BackgroundSettings& s, bool replace) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    if (auto checked = check_indices(pages, page_indices); !checked)
        return checked;
    if (replace) {
        auto removed = remove_page_marks(document, page_indices, PageMarkKind::Background);
        if (!removed)
            return std::unexpected(removed.error());
    }
    // A non-finite opacity becomes fully opaque here, whereas add_watermark refuses it.
    const double opacity = std::isfinite(s.opacity) ? std::clamp(s.opacity, 0.0, 1.0) : 1.0;

    for (const std::uint64_t index : page_indices) {
        const pages::Page& page = pages[index];
        const auto size = pages::page_display_size(page.dict, document);
        const geom::Matrix display = pages::page_display_matrix(page.dict, document);
        auto resources = ensure_mark_resources(document, page, opacity, std::nullopt);
        if (!resources)
            return std::unexpected(resources.error());
        std::string content = page_mark_prologue(PageMarkKind::Background, "Background", display);
        content += fmt::format("/{} gs\n", resources->opacity_state);
        if (s.placed.kind == PlacedXObject::None) {
            // The rectangle starts at 0,0 and spans the display size, so the colour covers the
            // page as shown.
            content += fmt::format("{}\n0 0 {} {} re f\n",
                                   fill_colour_op(s.colour[0], s.colour[1], s.colour[2]),
                                   format_number(size.width), format_number(size.height));
        } else {
            auto picture = add_placed_xobject_resource(document, page.id, s.placed.object);
            if (!picture)
                return std::unexpected(picture.error());
            content +=
                placed_xobject_ops(s.placed, size.width, size.height, s.scale, 0, 0, 0, *picture);
        }
        content += kPageMarkTrailer;
        auto appended =
            append_page_mark_stream(document, page.id, "Background", std::move(content), true);
        if (!appended)
            return appended;
    }
    return {};
}

}  // namespace folionix::edit
