#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_records.hpp"
#include "engine/document/font_index.hpp"
#include "ui/widgets/font_lists.hpp"

// The two lists under the text-format panel's font and size boxes: the standard fonts, a
// separator, a search box and the installed fonts; and the preset sizes. They change only the
// values they are given.
namespace folionix::ui::panels {

// In list order; the names are the fonts' own, never translated.
inline constexpr std::array<std::string_view, 3> standard_font_names = {"Helvetica", "Times",
                                                                        "Courier"};
inline constexpr std::array<double, 14> preset_font_sizes = {8,  9,  10, 11, 12, 14, 16,
                                                             18, 20, 24, 28, 36, 48, 72};
// The scroll area of the installed fonts is at most this high, points.
inline constexpr float installed_fonts_height = 350;

// The size in its shortest decimal form followed by " pt" ("8 pt", "10.5 pt").
std::string font_size_label(double size);

// A face's name in the lists: its family, followed by its style unless that is the plain one
// ("DejaVu Sans", "DejaVu Sans Bold Oblique", "Noto Sans CJK JP").
std::string installed_font_name(const engine::FontFile& file);

// The installed fonts as the lists show them, under those names, in discovery order.
std::vector<widgets::InstalledFont> installed_font_entries(
    const std::vector<engine::FontFile>& found);

// The installed families, each once under its family name, in discovery order: a family's
// plain face where it has one, else the first face found of it.
std::vector<widgets::InstalledFont> installed_family_entries(
    const std::vector<engine::FontFile>& found);

// The filtered, clickable list of installed fonts: a click embeds the font when its licence
// allows it, as the custom font, and clears the two style flags.
void installed_font_list(std::span<const widgets::InstalledFont> fonts,
                         std::string_view lowered_search, engine::SharedBytes& custom_font,
                         bool& bold, bool& italic);

// The family list: the standard fonts (choosing one drops the custom font), a separator, the
// search box, and the installed fonts once the discovery has found them (`installed`; none
// while it runs).
void font_family_list(engine::SharedBytes& custom_font, std::uint8_t& standard_font, bool& bold,
                      bool& italic, const std::optional<std::vector<engine::FontFile>>& installed);

// Above the family list while a box holds text the standard fonts can't draw: the installed
// faces that draw all of `text`, one per family; a click embeds the face as the custom font.
// Nothing is drawn when the standard fonts draw the text; a note when nothing installed does.
void covering_font_list(std::string_view text, engine::SharedBytes& custom_font, bool& bold,
                        bool& italic);

// The preset sizes; the one equal to `size` is shown chosen.
void font_size_list(double& size);

}  // namespace folionix::ui::panels
