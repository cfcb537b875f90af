#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/frame/resize_zones.hpp"
#include "ui/theme/theme.hpp"

// The rules of the window's own frame when the system draws none: which window buttons it shows,
// how they look, and how a drag on an edge or on the title area changes the window's rectangle.
namespace folionix::ui::frame {

enum class WindowButton : std::uint8_t { Minimize = 0, MaximizeOrRestore = 1, Close = 2 };

// A desktop's button layout list such as "minimize,maximize,close"; unknown names and repeats are
// skipped so a mistyped layout never shows a button twice.
std::vector<WindowButton> parse_window_buttons(std::string_view text);

// The English name of a button (translated by the caller): Maximize reads "Restore" while the
// window is maximised.
std::string_view window_button_name(WindowButton button, bool maximised);

// The share of the text colour in the button's disc: pressed, hovered, idle.
float window_button_fill_factor(bool held, bool hovered);

// The window border over the content: black, stronger on the dark theme.
theme::Color window_border_colour(bool dark);

// A window rectangle in screen coordinates.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// One frame of a drag on the window's own frame: where the pointer was pressed and where it is
// now, in window points. With an edge it resizes, without one it moves the window.
struct FrameDragStep {
    std::optional<ResizeEdge> edge;
    float press_x = 0, press_y = 0, pointer_x = 0, pointer_y = 0;
};

// The frame's record between the window and the drawing pass: the window's state as read this
// frame, and what the frame's buttons and zones asked of the window while being drawn.
struct WindowFrameState {
    bool maximised = false;
    bool full_screen = false;
    bool minimise = false;
    std::optional<bool> maximise;
    bool close = false;
    std::optional<FrameDragStep> drag;
    bool move_armed = false;  // a press on the empty title area that may become a move
};

// What a drag on the frame does: move the whole window, or resize it from one edge or corner.
struct FrameDrag {
    std::optional<ResizeEdge> edge;  // none: move
};

// The rectangle after the pointer moved by (dx, dy) since the drag started on `start`. Resizing
// never goes below the minimum size; a west or north drag that hits the minimum keeps the opposite
// edge where it was instead of pushing the window along.
WindowRect dragged_window_rect(const FrameDrag& drag, const WindowRect& start, int dx, int dy,
                               int min_width, int min_height);

}  // namespace folionix::ui::frame
