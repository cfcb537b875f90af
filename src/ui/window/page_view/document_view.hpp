#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/canvas/render_schedule.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/canvas/tab_view.hpp"

// The page view of a document tab: lays the pages out at the tab's zoom and layout, turns the
// frame's keys and wheel into navigation, scrolling and zoom, draws the pages through the page
// canvas and, after the frame, hands what it wants rendered to the document's renderer.
namespace folionix::ui {
struct App;
struct AppCore;
}

namespace folionix::ui::canvas {

// Draws the tab into the current toolkit region of the given size.
void document_view(App& app, FrameInput& input, std::size_t tab, float width, float height);

// After the frame's drawing: the drawn views send their wishes to their renderers and take
// finished results; views no longer on screen give their textures up. Asks the window for the
// next frame while renders are outstanding or a view is settling.
void schedule_renders(App& app, double now, WindowCommands& commands);

// The view of the tab's document, made with the tab's defaults on first use.
TabView& tab_view_for(AppCore& app, std::size_t tab);

// The view of a document, when one exists.
const TabView* find_tab_view(const AppCore& app, std::uint64_t document_id);

}  // namespace folionix::ui::canvas
