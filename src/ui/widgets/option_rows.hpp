#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Values and closed texts of the option rows that the print, document-properties and watermark
// dialogs share.
namespace folionix::ui::widgets {

// Print resolution: the stored dots per inch as a whole number (NaN and negatives give 0, huge
// values the largest 32-bit number), and its closed text, empty for a value the list lacks.
std::uint32_t rounded_resolution(double dpi);
std::string_view resolution_text(std::uint32_t dpi);
inline constexpr std::array<std::uint32_t, 3> print_resolutions = {150, 300, 600};

// Two-sided printing: 0 off, 1 long edge, anything else short edge.
inline constexpr std::array<std::string_view, 3> two_sided_labels = {"Off", "Flip on long edge",
                                                                     "Flip on short edge"};
std::string_view two_sided_text(std::uint8_t value);

// The Initial View tab. The closed navigation text is shorter than its list entry.
inline constexpr std::array<std::string_view, 5> navigation_closed = {
    "Page Only", "Bookmarks", "Pages Panel and Page", "Attachments", "Layers"};
inline constexpr std::array<std::string_view, 5> navigation_entries = {
    "Page Only", "Bookmarks Panel and Page", "Pages Panel and Page", "Attachments Panel and Page",
    "Layers Panel and Page"};
std::string_view navigation_text(std::uint8_t value);
inline constexpr std::array<std::string_view, 7> page_layout_labels = {
    "Default",
    "Single Page",
    "Single Page Continuous",
    "Two-Up (Facing)",
    "Two-Up Continuous (Facing)",
    "Two-Up (Cover Page)",
    "Two-Up Continuous (Cover Page)"};
std::string_view page_layout_text(std::uint8_t value);

// The open-to page field shows a one-based page within the document (one page at least).
std::uint64_t open_to_field_max(std::uint64_t page_count);

// A watermark text size of 0 (never set) starts at 72 points.
double watermark_size(double stored);

}  // namespace folionix::ui::widgets
