/*
 * Builds the JSON descriptions of the canvas's tool state and of a document's comments, reading
 * both without changing them. A state that is absent is written as null, zero, false or an empty
 * array instead of leaving its key out, so a reader finds the same keys in every report. Page
 * numbers are written counting from 1, though the program holds them from 0.
 */
#include "ui/canvas/canvas_report.hpp"

#include "ui/canvas/canvas_cursor.hpp"

#include <nlohmann/json.hpp>

namespace folionix::ui::canvas {

nlohmann::json canvas_report(const DocumentTab& tab, const PageAnnotations* annotations) {
    using Json = nlohmann::json;
    const CanvasTools& tools = tab.tools;
    Json out = Json::object();
    // This is the shape held in the tab's tools, not the one last applied to the window; none is
    // reported as "default".
    out["cursor"] = std::string(cursor_name(tools.cursor.value_or(PointerShape::Default)));
    out["last_edit"] = tools.last_queued.empty() ? Json(nullptr) : Json(tools.last_queued);
    out["pending_edit"] = tab.pending_operation.has_value();
    out["selected_objects"] = tools.objects.objects.size();
    Json vertices = Json::array();
    // A braced list of two numbers becomes a JSON array, so each vertex is [x, y].
    for (const geom::Point& p : tools.measure.points) vertices.push_back({p.x, p.y});
    out["measure_vertices"] = std::move(vertices);
    out["measure_notice"] = tools.measure.message ? Json(*tools.measure.message) : Json(nullptr);
    out["drawing"] = tools.comments.drawing.has_value();
    out["drawing_vertices"] = tools.comments.drawing ? tools.comments.drawing->points.size() : 0;
    out["composer_open"] = tools.comments.composer.has_value();
    out["form_preparing"] = tools.form.preparing;
    if (tools.form.selection.primary) {
        out["form_primary"] = {tools.form.selection.primary->field, tools.form.selection.primary->widget};
    } else {
        out["form_primary"] = nullptr;
    }
    // The size of `others` alone; the primary selection has its own entry above and is not added
    // in.
    out["form_selected"] = tools.form.selection.others.size();
    out["text_box_open"] = tools.text_boxes.box.has_value();
    // Only the second half of the selected pair is reported.
    out["selected_item"] = tools.text_boxes.selected ? Json(tools.text_boxes.selected->second) : Json(nullptr);
    if (tools.paragraphs.open) {
        // The first number is raised to count from 1 and the second is written as stored: a held
        // pair of 0 and 3 gives [1, 3].
        out["open_paragraph"] = {tools.paragraphs.open->first + 1, tools.paragraphs.open->second};
    } else {
        out["open_paragraph"] = nullptr;
    }
    out["paragraph_typing"] = tools.paragraphs.typing;
    out["paragraph_preview_laid"] = tools.paragraphs.preview_laid;
    out["paragraph_landing"] = tools.paragraphs.landing;
    out["camera_frame"] = tools.camera.state != CameraFrame::State::NotSetUp;
    // The frame's corners in points of the shown page, from its top-left corner.
    Json camera_corners = Json::array();
    // Until the frame is set up its corners are left out, and the array stays empty while
    // "camera_frame" is false.
    if (tools.camera.state != CameraFrame::State::NotSetUp)
        for (const ScreenPoint& corner : tools.camera.corners)
            camera_corners.push_back({corner.x, corner.y});
    out["camera_corners"] = std::move(camera_corners);
    const ImageSelection& image = tools.images.selection;
    // "cropping" is true for any mode other than Selected here, so it holds during a drag of a
    // crop handle as well as between drags.
    out["image_selection"] = image.mode == ImageMode::None
                                 ? Json(nullptr)
                                 : Json{{"page", image.page + 1}, {"image", image.image},
                                        {"cropping", image.mode != ImageMode::Selected}};
    const SignatureDragPreview& preview = tools.signature_preview;
    // Lists whose entries are all pairs starting with a string become JSON objects; an entry of
    // another form would turn the whole list into an array.
    out["signature_preview"] = {{"image", static_cast<bool>(preview.image)},
                                {"background", static_cast<bool>(preview.background)},
                                {"dragging", tools.comment_drag.has_value()}};
    // Which page renderings without an edited paragraph or item are on screen.
    out["editor_backgrounds"] = {{"text", static_cast<bool>(tools.text_background.texture)},
                                 {"move", static_cast<bool>(tools.move_background.texture)}};
    // The links of the pages in view: a count over the whole document would read every page.
    std::size_t links = 0;
    // Without annotations the count stays 0, which a reader cannot tell from pages that have no
    // links. The page key is used as held, without the 1 added for output.
    if (annotations != nullptr) {
        for (const auto& [page, rect] : tab.page_rects) {
            links += annotations->links.on_page(page)->size();
        }
    }
    out["links"] = links;
    if (tools.links.new_link) {
        const NewLinkRequest& l = *tools.links.new_link;
        // The rectangle is an array in the order left and top of `min`, then `max`: [min x, min y,
        // max x, max y].
        out["new_link"] = {{"page", l.page + 1}, {"rect", {l.min.x, l.min.y, l.max.x, l.max.y}}};
    } else {
        out["new_link"] = nullptr;
    }
    return out;
}

nlohmann::json comments_report(const PageAnnotations& annotations) {
    using Json = nlohmann::json;
    Json comments = Json::array();
    // Entries keep the order in which all_comments() gives them, replies among them and marked by
    // "reply".
    for (const annot::Comment& c : annotations.all_comments()) {
        Json entry = Json::object();
        entry["page"] = c.page + 1;
        // Written as stored, unlike the page number above.
        entry["index"] = c.index;
        entry["subtype"] = c.subtype;
        entry["rect"] = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        // Null means the comment has no contents at all; contents that are present but empty give
        // an empty string.
        entry["contents"] = c.contents ? Json(*c.contents) : Json(nullptr);
        entry["reply"] = c.in_reply_to.has_value();
        comments.push_back(std::move(entry));
    }
    return comments;
}

}  // namespace folionix::ui::canvas
