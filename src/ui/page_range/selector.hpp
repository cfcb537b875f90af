#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/document/page_info.hpp"

// The row that shows a document's selected pages as page-range text and changes them: a text
// field for page numbers and ranges, and a menu of page sets. It only edits the text and reports;
// its owner parses the text and applies the pages.
namespace folionix::ui::page_range {

inline constexpr float button_reserve = 32;  // taken from the available width for the button
inline constexpr float min_field_width = 40;
inline constexpr std::size_t max_range_chars = 16384;
inline constexpr float menu_button_size = 26;

// The text field's width for the available width of the row.
float field_width(float available);
// The field's hint: the current page counted from 1.
std::string hint_text(std::uint64_t current_page);
// Editing ended in this frame: the field lost focus, not by Escape, in an enabled area.
bool commit_reported(bool area_enabled, bool escape_pressed, bool had_focus, bool has_focus);
// The byte length of the first `limit` characters of UTF-8 text (all of it when shorter).
std::size_t prefix_bytes(std::string_view text, std::size_t limit);

enum class PageSet : std::uint8_t { All, Even, Odd, Landscape, Portrait, None };
struct PageSetEntry {
    PageSet set;
    std::string_view label;  // English, shown translated
};
inline constexpr std::array<PageSetEntry, 6> page_set_entries = {{
    {PageSet::All, "All pages"},
    {PageSet::Even, "Even pages"},
    {PageSet::Odd, "Odd pages"},
    {PageSet::Landscape, "Landscape pages"},
    {PageSet::Portrait, "Portrait pages"},
    {PageSet::None, "None"},
}};

// What the page-set menu picks from.
struct MenuSource {
    std::uint64_t page_count = 0;
    std::span<const engine::PageInfo> pages;
};

// The page indices (from 0) of a page set: even sets count page numbers, so "Even pages" holds
// the odd indices.
std::vector<std::uint64_t> pages_of(PageSet set, const MenuSource& source);


// The id of the row's text field under the owner's `field_id`, to tell whether it has focus.
ImGuiID field_input_id(ImGuiID field_id);

// Paints the named icon of the built-in set as a square of `side` points centred in the box,
// tinted. The window owns the icon textures, so the owner hands its painter down.
using IconPainter = void (*)(ImDrawList& painter, ImVec2 box_min, ImVec2 box_max,
                             std::string_view name, float side, ImU32 tint);

// Draws the row for this frame. `range_text` is edited in place; `committed` and `menu_choice`
// are written every frame; `escape_pressed` is the owner's report that it consumed Escape while
// the field had focus. The menu button's mark is the set's "chevron-down", painted by
// `paint_icon` (no mark without one).
void selector(std::string& range_text, ImGuiID field_id, std::uint64_t current_page,
              bool& committed, bool escape_pressed,
              std::optional<std::vector<std::uint64_t>>& menu_choice, const MenuSource& source,
              IconPainter paint_icon = nullptr);

}  // namespace folionix::ui::page_range

namespace folionix::ui::pages {

// The page-set menu's body: one button per page set, "None" last; the pages of the one clicked,
// nothing otherwise.
std::optional<std::vector<std::uint64_t>> page_subset_menu(const page_range::MenuSource& source);

}  // namespace folionix::ui::pages
