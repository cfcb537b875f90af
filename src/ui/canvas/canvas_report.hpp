#pragma once

#include <nlohmann/json_fwd.hpp>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_tools.hpp"

// What the automation state tells of the canvas of a tab: the cursor (screenshots don't show
// it), the gestures in progress, the last queued edit and the comments of the document.
namespace folionix::ui::canvas {

nlohmann::json canvas_report(const DocumentTab& tab, const PageAnnotations* annotations);

}  // namespace folionix::ui::canvas
