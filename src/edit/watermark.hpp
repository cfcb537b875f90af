#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// A picture or a page already stored in the document as an XObject.
struct PlacedXObject {
    enum Kind : std::uint8_t { Page = 0, Image = 1, None = 2 };

    cos::ObjectId object;
    double width = 0;  // natural size in points; below 0.01 counts as 0.01
    double height = 0;
    std::uint8_t kind = None;
};

using Rgb = std::array<double, 3>;

struct WatermarkSettings {
    std::string text;  // lines separated by line feeds
    PlacedXObject placed;
    double scale = 1;      // pictures and pages: factor on the size that fits the page
    double font_size = 0;  // 0: the longest line spans half the page diagonal
    Rgb colour{0, 0, 0};
    double opacity = 1;
    double rotation = 0;  // degrees, counter-clockwise
    double offset_x = 0;  // of the centre from the page centre, display units, y upwards
    double offset_y = 0;
    bool behind = false;
};

struct BackgroundSettings {
    Rgb colour{1, 1, 1};
    double opacity = 1;
    double scale = 1;
    PlacedXObject placed;  // kind None: a plain colour
};

Result<void> add_watermark(cos::Document& document, const std::vector<std::uint64_t>& page_indices,
                           const WatermarkSettings& settings, bool replace);

Result<void> add_background(cos::Document& document, const std::vector<std::uint64_t>& page_indices,
                            const BackgroundSettings& settings, bool replace);

// The placement of a picture or page of natural size `placed` on a W x H page: fitted, scaled,
// turned about and centred on the page centre moved by the offsets, drawn by `resource_name`.
std::string placed_xobject_ops(const PlacedXObject& placed, double page_width, double page_height,
                               double scale, double rotation, double offset_x, double offset_y,
                               std::string_view resource_name);

// The refusal for a character the standard fonts lack, as watermark and header texts show it.
std::string standard_fonts_message(char32_t c);
// The same refusal as the edit's error, for every text the standard fonts are to draw.
Error error_standard_fonts_cannot_draw(char32_t c);

// Lines of a decoration text: split at line feeds, a carriage return before one dropped, no
// empty line after a final line feed.
std::vector<std::string> split_mark_lines(std::string_view text);

// The first character of the text's lines, as split_mark_lines cuts them, that the standard
// fonts can't draw: a tab passes, a carriage return left inside a line does not (the writer
// would show it as "?").
std::optional<char32_t> first_undrawable_in_lines(std::string_view text);

}  // namespace folionix::edit
