/*
 * Computes what the content editor's font, spacing and picture options show and what a picture
 * change comes to. The picture functions leave the given picture alone: they start from its
 * current geometry, alter one aspect and return the result for the caller to store. The outcome
 * function then picks a single change per frame.
 */
#include "ui/panels/content_edit_rules.hpp"

#include <cmath>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"

namespace folionix::ui::panels {

// A key that matches no font on this page is not an error; it falls through to the source font, as
// an empty key does.
std::string paragraph_font_name(std::string_view font_key,
                                std::span<const edit::DocumentFont> page_fonts,
                                std::optional<std::string_view> source_font) {
    if (!font_key.empty()) {
        for (const edit::DocumentFont& font : page_fonts)
            if (font.resource_name == font_key) return font.name;
    }
    if (source_font && !source_font->empty()) return std::string(*source_font);
    return std::string(i18n::tr("Source font"));
}

bool offered_page_font(const edit::DocumentFont& font) {
    return !font.resource_name.starts_with(edit::kBuiltinMatchPrefix);
}

std::string line_spacing_text(double spacing) {
    if (spacing == 0) return std::string(i18n::tr("Line spacing"));
    return fmt::format("{:.2f}×", spacing);
}

engine::PictureGeometry transformed_picture(const edit::AddedPicture& picture,
                                            PictureAction action) {
    engine::PictureGeometry g = canvas::picture_geometry(picture);
    const auto quarter = [&](int step) {
        // Masking brings the stored turns into 0 to 3, and adding 4 keeps the sum from going
        // negative: 0 turns with step -1 gives 3, a rotation of 270 degrees.
        const int turns = ((picture.turns & 3) + step + 4) % 4;
        g.rotation = 90.0 * turns;
        const double cx = (picture.x0 + picture.x1) / 2, cy = (picture.y0 + picture.y1) / 2;
        // These are half sides, swapped in the rectangle below. A picture from (0, 0) to (100, 40)
        // has centre (50, 20) and becomes (30, -30) to (70, 70).
        const double w = (picture.x1 - picture.x0) / 2, h = (picture.y1 - picture.y0) / 2;
        g.rect = {cx - h, cy - w, cx + h, cy + w};
    };
    switch (action) {
    case PictureAction::RotateCounterClockwise: quarter(1); break;
    case PictureAction::RotateClockwise: quarter(-1); break;
    case PictureAction::FlipHorizontal: g.flip_horizontal = !g.flip_horizontal; break;
    case PictureAction::FlipVertical: g.flip_vertical = !g.flip_vertical; break;
    }
    return g;
}

std::array<float, 4> crop_percents(const edit::AddedPicture& picture) {
    const auto percent = [](double fraction) {
        return static_cast<float>(std::round(fraction * 100));
    };
    return {percent(picture.crop_left), percent(picture.crop_bottom), percent(picture.crop_right),
            percent(picture.crop_top)};
}

std::optional<engine::PictureGeometry> cropped_picture(const edit::AddedPicture& picture,
                                                       const std::array<float, 4>& percents) {
    // The Rect carries trimmed fractions in the order left, bottom, right, top, not corners.
    // Dividing by a double matters for the exact comparison below: 7 gives the double 0.07, where
    // a float division would give a slightly different value.
    const engine::Rect crop{percents[0] / 100.0, percents[1] / 100.0, percents[2] / 100.0,
                            percents[3] / 100.0};
    if (crop.x0 == picture.crop_left && crop.y0 == picture.crop_bottom &&
        crop.x1 == picture.crop_right && crop.y1 == picture.crop_top) {
        return std::nullopt;
    }
    engine::PictureGeometry g = canvas::picture_geometry(picture);
    g.crop = crop;
    return g;
}

PictureOutcome picture_outcome(const edit::AddedPicture& picture,
                               const std::optional<std::array<float, 4>>& crop_fields,
                               const std::optional<engine::PictureGeometry>& turned, bool replace) {
    // Returns even when the crop is unchanged, so a replace request in the same frame is dropped
    // too.
    if (crop_fields) return {cropped_picture(picture, *crop_fields), false};
    if (replace) return {std::nullopt, true};
    return {turned, false};
}

}  // namespace folionix::ui::panels
