#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "ui/compare/side_by_side.hpp"
#include "ui/frame/frame_input.hpp"

// The page area of a document tab: the tab's single page view, or, while a comparison is shown
// side by side and the current tab holds its new document, both documents next to each other.
namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::compare {

// The comparison shown, the window's record of it.
using Comparison = std::optional<CompareSession>;

// The old and the new tab the page area shows side by side this frame, if any. A comparison
// whose documents are no longer open is ended here.
std::optional<std::pair<std::size_t, std::size_t>> side_by_side_tabs(AppCore& app,
                                                                   Comparison& comparison);

// Draws the two halves into the current region of the given size; each half is the page view of
// its tab under a header naming its file.
void side_by_side_view(AppCore& app, Comparison& comparison, FrameInput& input,
                       std::size_t old_tab, std::size_t new_tab, float width, float height);

// Draws the current tab's page area: side by side when a comparison is shown, else the page view.
void page_area(AppCore& app, Comparison& comparison, FrameInput& input, float width, float height);

// Begins showing `old_document` beside `new_document`; side by side only in a window at least
// 1000 points wide.
void start_comparison(Comparison& comparison, std::uint64_t old_document,
                      std::uint64_t new_document, float window_width);

}  // namespace folionix::ui::compare
