#pragma once

#include <nlohmann/json_fwd.hpp>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_tools.hpp"

// What the automation state tells of the canvas of a tab: the cursor (screenshots don't show
// it), the gestures in progress, the last queued edit and the links in view.
namespace folionix::ui::canvas {

nlohmann::json canvas_report(const DocumentTab& tab, const PageAnnotations* annotations);

// Every comment of the document in page order (page, index, subtype, rect, contents, reply).
// Reads every page's annotations once per revision, so it is asked for apart from the state,
// which is polled from the first frame on.
nlohmann::json comments_report(const PageAnnotations& annotations);

}  // namespace folionix::ui::canvas
