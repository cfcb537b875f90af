#pragma once

#include <cstddef>
#include <optional>

#include "engine/session/open_document.hpp"
#include "ui/canvas/info_bars.hpp"
#include "ui/canvas/tab_view.hpp"

// The information bars above a document tab's pages, drawn at the cursor across `width`, and
// what their buttons ask for.
namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::canvas {

// What the notes bar reads of an open document.
DocumentNotes document_notes(const engine::OpenDocument& document);

// Draws the bars; returns the action of a button clicked in this frame.
std::optional<BarAction> info_bars(AppCore& app, std::size_t tab, TabView& view,
                                   const engine::OpenDocument& document, float width);

// Carries out a bar's action for the tab.
void apply_bar_action(AppCore& app, std::size_t tab, BarAction action);

}  // namespace folionix::ui::canvas
