#include "ui/window/commands/camera_enhance.hpp"

#include <algorithm>
#include <cmath>

#include "codec/encode.hpp"
#include "engine/session/page_objects.hpp"
#include "i18n/lookup.hpp"
#include "ui/bars/camera_tool.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/commands/camera_pixels.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/edit_path.hpp"
#include "ui/window/document_view.hpp"
#include "ui/window/overlays/image_overlay_view.hpp"
#include "ui/window/tab_view.hpp"

namespace folionix::ui::camera {

namespace {

using Corners = std::array<std::array<double, 2>, 4>;

// The straightened picture is at most this many pixels a side, as pictures taken from the page.
constexpr std::uint32_t kMaxStraightenedSide = 4096;
constexpr std::uint8_t kEnhancedJpegQuality = 85;

PageFrame frame_of(const engine::PageInfo& info) {
    return {info.x0, info.y0, info.x1, info.y1, info.width, info.height, info.rotation};
}

// The picture the paper was photographed in: the page's largest picture (forms aside).
std::optional<std::size_t> photographed_picture(const std::vector<edit::ImagePlacement>& images) {
    std::optional<std::size_t> best;
    double best_area = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i].form || !images[i].visible) continue;
        const geom::Rect& r = *images[i].visible;
        const double area = std::abs((r.x1 - r.x0) * (r.y1 - r.y0));
        if (area > best_area) best = i, best_area = area;
    }
    return best;
}

void enhance_failed(App& app, const std::string& e) {
    app.set_status_with("{label} failed: {e}",
                        {{"label", std::string(i18n::tr(kEnhanceUndoName))}, {"e", e}});
}

DocumentTab* canvas_tab(App& app, std::size_t tab) {
    if (tab >= app.tabs.size()) return nullptr;
    if (canvas::find_tab_view(app, app.tabs[tab].document_id) == nullptr) return nullptr;
    return &canvas::tab_view_for(app, tab).tab;
}

// Takes back the tool's revisions, newest first; on any mismatch what was undone here is redone
// and false returned, so revisions made behind the tool are never lost.
bool take_back_tool_revisions(App& app, std::uint64_t document_id, std::uint64_t entries) {
    std::uint64_t undone = 0;
    bool matched = true;
    for (std::uint64_t step = 0; step < entries; ++step) {
        const engine::OpenDocument* doc = app.engine.find(document_id);
        const std::string_view wanted = step + 1 < entries ? kRotateUndoName : kEnhanceUndoName;
        if (doc == nullptr || doc->undo.empty() || doc->undo.back().label != wanted ||
            !app.engine.undo(document_id)) {
            matched = false;
            break;
        }
        ++undone;
    }
    if (matched) return true;
    for (; undone > 0; --undone)
        if (!app.engine.redo(document_id)) break;
    return false;
}

}  // namespace

std::expected<void, std::string> enhance_camera_image(App& app, std::uint64_t document_id,
                                                      std::uint64_t page, const Corners& corners,
                                                      std::uint8_t mode, std::uint8_t level) {
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr || !doc->document) return std::unexpected(std::string("no such document"));
    if (page >= doc->pages.size()) return std::unexpected(std::string("no such page"));
    const engine::PageInfo& info = doc->pages[page];
    const PageFrame frame = frame_of(info);
    auto images = engine::page_images(*doc, page);
    if (!images) return std::unexpected(images.error());
    const auto chosen = photographed_picture(*images);
    if (!chosen)
        return std::unexpected(std::string(i18n::tr("the page holds no photographed picture")));
    const edit::ImagePlacement& picture = (*images)[*chosen];

    // The page's content at about the picture's own resolution; comments and fields stay out,
    // or they would be baked into the new picture and shown twice.
    const double picture_width = std::max(1e-3, picture.bounds.x1 - picture.bounds.x0);
    const double page_width = std::max(1e-3, static_cast<double>(info.x1 - info.x0));
    const auto pixel_width =
        static_cast<std::uint32_t>(std::min(1e6, picture.pixel_width * page_width / picture_width));
    auto shown = canvas::render_image_area(*doc, page, {info.x0, info.y0, info.x1, info.y1},
                                           pixel_width, false);
    if (!shown) return std::unexpected(shown.error());

    // Each picture corner takes the frame corner shown at the same place, so the straightened
    // paper is stored the right way round for the picture's own drawing.
    const std::array<geom::Point, 4> unit{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    std::array<std::array<double, 2>, 4> picture_shown{};
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point p = picture.placement.transform_point(unit[i]);
        picture_shown[i] = page_point_to_shown({p.x, p.y}, frame);
    }
    const auto frame_corner = frame_corner_for_picture_corner(picture_shown);
    std::array<geom::Point, 4> source{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto at = page_point_to_shown(corners[frame_corner[i]], frame);
        source[i] = {at[0] * shown->width, at[1] * shown->height};
    }
    const std::array<geom::Point, 4> output{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const auto to_source = geom::perspective_transform(output, source);
    if (!to_source) return std::unexpected(std::string(i18n::tr("the frame has no area")));
    const auto [width, height] = straightened_size(source, kMaxStraightenedSide);

    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(shown->pixels.data()), shown->pixels.size() * 4);
    std::vector<std::uint8_t> straight =
        warp_to_rectangle(pixels, shown->width, shown->height, *to_source, width, height);
    clean_up_photo(straight, mode, level);
    auto jpeg = codec::encode_jpeg(width, height, straight, kEnhancedJpegQuality, 72);
    if (!jpeg) return std::unexpected(jpeg.error());

    engine::ImageAction replace{
        engine::ImageAction::Replace{engine::share_bytes(std::move(*jpeg)), "camera.jpg"}};
    engine::EditOp::Batch batch{std::string(kEnhanceUndoName), {}};
    batch.operations.push_back(canvas::image_edit(std::move(replace), page, *chosen));
    if (auto applied = app.engine.apply_change(document_id, engine::EditOp{std::move(batch)});
        !applied)
        return std::unexpected(applied.error().to_string());
    return {};
}

void start_enhance(App& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr) return;
    const canvas::CameraFrame& frame = view->tools.camera;
    if (frame.state == canvas::CameraFrame::State::NotSetUp) return;
    const std::uint64_t document_id = app.tabs[tab].document_id;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr || frame.page >= doc->pages.size()) return;
    const PageFrame page = frame_of(doc->pages[frame.page]);
    Corners corners{};
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = frame_corner_to_page(frame.corners[i].x, frame.corners[i].y, page);
    const std::uint64_t page_index = frame.page;
    if (auto done = enhance_camera_image(app, document_id, page_index, corners,
                                         colour_mode::colour, first_level);
        !done) {
        enhance_failed(app, done.error());
        return;
    }
    editing::clamp_tab_to_document(app, tab);
    view = canvas_tab(app, tab);
    if (view == nullptr) return;
    view->tools.camera = {};
    CameraTool tool;
    tool.corners = corners;
    tool.page = page_index;
    tool.entries = 1;
    view->tools.camera_tool = tool;
}

void apply(App& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || !view->tools.camera_tool) return;
    const std::uint64_t document_id = app.tabs[tab].document_id;
    CameraTool tool = *view->tools.camera_tool;
    const auto restore_settings = [&] {
        if (DocumentTab* still = canvas_tab(app, tab); still && still->tools.camera_tool) {
            still->tools.camera_tool->mode = tool.last_mode;
            still->tools.camera_tool->level = tool.last_level;
        }
    };
    if (tool.entries > 0 && !take_back_tool_revisions(app, document_id, tool.entries)) {
        restore_settings();
        return;
    }
    std::optional<std::string> failure;
    std::uint64_t entries = tool.entries;
    bool enhanced = false;
    if (auto done = enhance_camera_image(app, document_id, tool.page, tool.corners, tool.mode,
                                         tool.level);
        !done) {
        failure = done.error();
        // The enhancement in force before comes back: the last settings still describe the page.
        for (std::uint64_t i = 0; i < tool.entries; ++i) {
            if (!app.engine.redo(document_id)) {
                entries = i;
                break;
            }
        }
    } else {
        enhanced = true;
        entries = 1;
        if (const std::int64_t angle = final_angle(tool.rotation); angle != 0) {
            engine::EditOp::RotatePages turn;
            turn.pages = {tool.page};
            turn.degrees = angle;
            if (auto turned = app.engine.apply_change(document_id, engine::EditOp{turn}); turned)
                entries = 2;
            else
                failure = turned.error().to_string();
        }
    }
    if (app.engine.find(document_id) != nullptr) editing::clamp_tab_to_document(app, tab);
    if (DocumentTab* still = canvas_tab(app, tab); still && still->tools.camera_tool) {
        CameraTool& open = *still->tools.camera_tool;
        open.entries = entries;
        if (enhanced) {
            open.last_mode = tool.mode;
            open.last_level = tool.level;
        } else {
            open.mode = tool.last_mode;
            open.level = tool.last_level;
        }
    }
    if (failure) enhance_failed(app, *failure);
}

void rotate(App& app, std::size_t tab, bool clockwise) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || !view->tools.camera_tool) return;
    const std::int32_t angle = clockwise ? 90 : -90;
    engine::EditOp::RotatePages turn;
    turn.pages = {view->tools.camera_tool->page};
    turn.degrees = angle;
    if (!editing::apply_edit(app, engine::EditOp{turn})) return;
    if (DocumentTab* still = canvas_tab(app, tab); still && still->tools.camera_tool) {
        still->tools.camera_tool->rotation += angle;
        still->tools.camera_tool->entries += 1;
    }
}

}  // namespace folionix::ui::camera
