#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/theme/theme.hpp"

// Small pieces the page view of a document tab puts together every frame: floating areas (a
// chip with one short text, a popup area in the menu frame), the message of a document without
// pages and the row of a bar. None keeps state of its own.
namespace folionix::ui::canvas {

// A floating area as the caller places it: its identity, the point it is fixed to and which
// point of the area sits there ((0, 0) its top-left corner, (0, 1) its bottom-left corner),
// whether it is drawn above every window, and whether it takes the pointer (a tip that only
// shows something lets clicks through to the page below it).
struct FloatingArea {
    std::string id;
    ImVec2 position;
    ImVec2 anchor{0, 0};
    bool foreground = true;
    bool interactive = true;
};

// What the area took on screen this frame.
struct AreaResponse {
    ImVec2 min;
    ImVec2 max;
    bool hovered = false;
};

// The chip's frame, in interface points.
inline constexpr float kChipMarginX = 8;
inline constexpr float kChipMarginY = 4;
inline constexpr float kChipRadius = 6;
inline constexpr float kChipOutline = 1;

// One label of `text` in a chip filled with the palette's popup colour, outlined with its
// border colour and written in its text colour; the palette is read from the caller each frame,
// so the chip follows a change of theme in the next frame.
AreaResponse show_chip(const FloatingArea& area, std::string_view text,
                       const theme::Palette& palette);

// The inner margin of menus on every side, in interface points.
inline constexpr float kMenuMargin = 6;

// `content` inside the theme's menu frame (margin, fill, outline and corner radius of popups,
// read from the current style when the area opens).
AreaResponse show_popup_area(const FloatingArea& area, const std::function<void()>& content);

// The page view's content for a document without pages: "This document has no pages."
// translated. True when the label is hovered.
bool no_pages_message();

// Lays `content` out as one bar row: the available width, one control high, items left to
// right and centred vertically (content places its items with SameLine).
AreaResponse bar_row(const std::function<void()>& content);

}  // namespace folionix::ui::canvas
