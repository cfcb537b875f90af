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

}  // namespace folionix::ui::panels
