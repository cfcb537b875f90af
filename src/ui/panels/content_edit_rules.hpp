#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "edit/objects/added_item.hpp"
#include "edit/text/document_fonts.hpp"
#include "engine/commands/edit_records.hpp"

// Rules of the content editor's options in the tools panel, apart from drawing them: what the
// font box shows, the line-spacing choices, and the changes the picture rows make.
namespace folionix::ui::panels {

// The name the paragraph's font box shows: the chosen page font's family, else the page font the
// paragraph's first run is set in, else "Source font".
std::string paragraph_font_name(std::string_view font_key,
                                std::span<const edit::DocumentFont> page_fonts,
                                std::optional<std::string_view> source_font);

// Whether a page font is offered in the font box: built-in faces matched to page fonts are not.
bool offered_page_font(const edit::DocumentFont& font);

// The line-spacing choices and how the box shows one: "1.15×"; the translated "Line spacing"
// while the paragraph keeps its own (0).
inline constexpr std::array<double, 4> line_spacing_choices = {1, 1.15, 1.5, 2};
std::string line_spacing_text(double spacing);

enum class PictureAction { RotateCounterClockwise, RotateClockwise, FlipHorizontal, FlipVertical };

// A quarter turn turns the rectangle about its centre; a flip inverts one flag.
engine::PictureGeometry transformed_picture(const edit::AddedPicture& picture,
                                            PictureAction action);

// The crop fields: the fraction trimmed from the left, bottom, right and top, as whole percents.
std::array<float, 4> crop_percents(const edit::AddedPicture& picture);

// The geometry with the fields' crop (percent / 100); none when it is the stored crop.
std::optional<engine::PictureGeometry> cropped_picture(const edit::AddedPicture& picture,
                                                       const std::array<float, 4>& percents);

inline constexpr float crop_percent_max = 45;

// What the picture rows did in one frame: the geometry to store, or the replacement to pick.
struct PictureOutcome {
    std::optional<engine::PictureGeometry> change;
    bool replace = false;
};

// A released crop field decides the frame alone: its crop is stored (nothing when it is the
// stored one) and a turn or flip clicked in the same frame is dropped. Without one, Replace
// image asks for the replacement, else the turn or flip is stored.
PictureOutcome picture_outcome(const edit::AddedPicture& picture,
                               const std::optional<std::array<float, 4>>& crop_fields,
                               const std::optional<engine::PictureGeometry>& turned, bool replace);

}  // namespace folionix::ui::panels
