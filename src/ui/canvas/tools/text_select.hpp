#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "render/page_text.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Selecting the text of a drawn page with the pointer: drag for characters, quick presses for a
// word, a line or the page, Alt or the column tool for a rectangle, Shift-click to extend.
namespace folionix::ui::canvas {

// One drawn page as text selection sees it this frame.
struct TextSelectPage {
    std::uint64_t index = 0;
    PagePlacement placement;
    const render::PageText* text = nullptr;      // none until the page's text is extracted
    std::span<const ScreenRect> links;           // link rectangles on the screen
    ScreenRect visible = ScreenRect::nothing();  // the visible part of the canvas
    bool pointer_taken = false;                  // a field or an area drag owns the pointer
};

struct TextSelectTool {
    bool select_tool = false;  // lines and whole pages need the select tool
    bool column_tool = false;
};

// The line around a character: its neighbours with the same line number, both ends inclusive.
std::optional<std::pair<std::size_t, std::size_t>> line_range(const render::PageText& text,
                                                              std::size_t index);
// Whether a page point lies inside (edges included) at least one character box.
bool point_over_text(const render::PageText& text, ScreenPoint page_point);

// The pointer over a page whose text is known: a column selection (its tool, or Alt held)
// shows the crosshair anywhere on the page, a text selection the text cursor over characters.
std::optional<PointerShape> page_text_cursor(bool column, bool over_text);

// The drag flag lives only while the canvas is being dragged.
void begin_text_select_frame(DocumentTab& tab, bool canvas_dragged);

// Runs the selection rules for one page; the page canvas calls it for the page under the
// pointer. Changes `tab.text_selection`, `tab.shown_text_selection` and `tab.text_select`.
void select_text_on_page(DocumentTab& tab, const TextSelectPage& page, const TextSelectTool& tool,
                         const CanvasInput& in);

}  // namespace folionix::ui::canvas
