#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/canvas/document_tab.hpp"
#include "ui/menus/menu_entry.hpp"

// The view toolbar's rules: the Page display popup's rows, the fit toggle, the rotation and the
// texts of the zoom field and the tooltips. The drawing keeps none of this.
namespace folionix::ui::menus {

namespace popup_action {
inline constexpr std::string_view actual_size = "page-display.actual_size";
inline constexpr std::string_view page_level = "page-display.page_level";
}  // namespace popup_action

// The rows of the Page display popup of the view toolbar: fitting, the two zoom rows acting on
// the tab at once, the page-display section and the reading modes.
MenuEntries page_display_popup_entries(const DocumentTab& tab);
// Carries out a popup row that acts on the tab ("Actual size", "Zoom to page level"); false for
// a row that names a registry command, which the toolbar's host runs after drawing.
bool apply_page_display_action(DocumentTab& tab, std::string_view action);
inline constexpr float page_display_popup_min_width = 220;

// Fit page from fit width; fit width from every other mode. The view goes back to the top of
// the current page.
void toggle_fit(DocumentTab& tab);
// A quarter turn clockwise of the view only; the current page stays in view.
void rotate_view_clockwise(DocumentTab& tab);

// The zoom as the zoom field shows it: the nearest whole percentage, "125%".
std::string zoom_field_text(float zoom);
// Applies a typed zoom ("150", "150 %"); false when the text is no zoom.
bool apply_typed_zoom(DocumentTab& tab, std::string_view text);

// The translated tooltips.
std::string zoom_out_tooltip();
std::string zoom_in_tooltip();
std::string rotate_tooltip();
std::string page_display_tooltip(bool two_page);
std::string previous_view_tooltip();
std::string next_view_tooltip();

// The page field's label, drawn with the document's page-input id on top of the id stack, and
// the toolkit id that gives it: the field can be reached without being drawn.
inline constexpr const char* page_field_label = "##page_field";
std::uint32_t page_field_id(std::uint64_t document);
// What the page field shows while it is not being typed in: the current page's label or number.
std::string page_field_text(const DocumentTab& tab, std::span<const engine::PageInfo> pages);

// "Go to page…": the page field takes the keyboard at the next frame, its whole text selected.
// A field not being typed in first shows the current page's label or number again.
void focus_page_field(DocumentTab& tab, std::span<const engine::PageInfo> pages);

}  // namespace folionix::ui::menus
