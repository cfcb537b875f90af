#pragma once

#include <cstdint>
#include <optional>

#include "engine/session/open_document.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::canvas {

// Goes to the page in the tab and, with an area's top edge (page points), brings that edge into
// view a little below the view's top.
void go_to_area(DocumentTab& tab, const engine::OpenDocument& doc, std::uint64_t page,
                std::optional<float> top);

}  // namespace folionix::ui::canvas
