/*
 * Reads a button layout string, gives the buttons their names and colours, and computes the window
 * rectangle during a drag. The functions hold no state. dragged_window_rect splits a resize into
 * two independent axes and hands both to resized_axis, which applies the minimum size.
 */
#include "ui/frame/window_frame.hpp"

#include <algorithm>
#include <utility>

namespace folionix::ui::frame {

std::vector<WindowButton> parse_window_buttons(std::string_view text) {
    std::vector<WindowButton> buttons;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view name = text.substr(0, comma);
        // The rest is taken before the name is trimmed; with no comma left it becomes empty, which
        // ends the loop.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        std::optional<WindowButton> button;
        if (name == "minimize") button = WindowButton::Minimize;
        if (name == "maximize") button = WindowButton::MaximizeOrRestore;
        if (name == "close") button = WindowButton::Close;
        // The first mention fixes a button's place: "close, foo,minimize,close" gives Close, then
        // Minimize.
        if (button && std::ranges::find(buttons, *button) == buttons.end()) buttons.push_back(*button);
    }
    return buttons;
}

std::string_view window_button_name(WindowButton button, bool maximised) {
    switch (button) {
        case WindowButton::Minimize: return "Minimize";
        case WindowButton::MaximizeOrRestore: return maximised ? "Restore" : "Maximize";
        case WindowButton::Close: return "Close";
    }
    return "Close";
}

float window_button_fill_factor(bool held, bool hovered) {
    // Held is tested first, so a pressed button keeps the stronger fill while the pointer is over
    // it.
    if (held) return 0.28f;
    return hovered ? 0.16f : 0.10f;
}

theme::Color window_border_colour(bool dark) { return {0, 0, 0, static_cast<std::uint8_t>(dark ? 160 : 60)}; }

namespace {

// One axis of a resize: the low side moves the origin, the high side only the extent.
std::pair<int, int> resized_axis(int origin, int extent, int delta, bool low, bool high,
                                 int minimum) {
    if (high) return {origin, std::max(extent + delta, minimum)};
    if (low) {
        const int far_edge = origin + extent;
        // The size is limited first and the origin derived from the far edge. Origin 100, extent
        // 400 and delta 250 with minimum 200 give size 200 and origin 300, so the edge at 500
        // holds still.
        const int size = std::max(extent - delta, minimum);
        return {far_edge - size, size};
    }
    // An axis the edge does not touch is returned as it was, even below the minimum.
    return {origin, extent};
}

}  // namespace

// The deltas are totals measured from `start`, not steps from the previous result. Feeding the
// last rectangle back in as `start` with such totals would count the movement twice.
WindowRect dragged_window_rect(const FrameDrag& drag, const WindowRect& start, int dx, int dy,
                               int min_width, int min_height) {
    if (!drag.edge) return {start.x + dx, start.y + dy, start.width, start.height};
    const ResizeEdge e = *drag.edge;
    const bool west = e == ResizeEdge::West || e == ResizeEdge::NorthWest || e == ResizeEdge::SouthWest;
    const bool east = e == ResizeEdge::East || e == ResizeEdge::NorthEast || e == ResizeEdge::SouthEast;
    const bool north = e == ResizeEdge::North || e == ResizeEdge::NorthWest || e == ResizeEdge::NorthEast;
    const bool south = e == ResizeEdge::South || e == ResizeEdge::SouthWest || e == ResizeEdge::SouthEast;
    // The floor of 1 keeps a resized axis from collapsing when the caller's minimum is zero or
    // negative.
    const auto [x, width] = resized_axis(start.x, start.width, dx, west, east, std::max(min_width, 1));
    const auto [y, height] = resized_axis(start.y, start.height, dy, north, south, std::max(min_height, 1));
    return {x, y, width, height};
}

}  // namespace folionix::ui::frame
