/*
 * Steps a vertex shape back by one point, changing the caller's shape in place.
 */
#include "ui/commands/shape_in_progress.hpp"

namespace folionix::ui {

bool remove_last_vertex(ShapeInProgress& shape) {
    const bool vertex_tool = shape.tool == ShapeInProgress::kPolygonTool ||
                             shape.tool == ShapeInProgress::kPolylineTool ||
                             shape.tool == ShapeInProgress::kCloudTool;
    if (shape.state != ShapeInProgress::kPlacing || !vertex_tool)
        return false;
    if (!shape.vertices.empty())
        shape.vertices.pop_back();
    // Removing the only vertex ends the shape in the same call and still returns true, so the key
    // press counts as used. The tool is left as it was.
    if (shape.vertices.empty()) {
        shape.vertices = {};  // gives the storage back
        shape.state = ShapeInProgress::kNone;
    }
    return true;
}

}  // namespace folionix::ui
