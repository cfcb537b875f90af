#include "ui/window/commands/camera_enhance.hpp"

#include <algorithm>
#include <cmath>

#include "codec/encode.hpp"
#include "engine/session/page_objects.hpp"
#include "i18n/lookup.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/bars/camera_tool.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/commands/camera_pixels.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/overlays/image_overlay_view.hpp"
#include "ui/canvas/tab_view.hpp"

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

EnhanceResult enhance_stopped() {
    return std::unexpected(std::string(kEnhanceStopped));
}

}  // namespace

EnhanceResult clean_and_encode(const std::shared_ptr<const StraightPhoto>& straight,
                               std::uint8_t mode, std::uint8_t level, const StillWanted& wanted) {
    if (!straight || straight->width == 0 || straight->height == 0)
        return std::unexpected(std::string(i18n::tr("the frame has no area")));
    if (!wanted()) return enhance_stopped();
    std::vector<std::uint8_t> cleaned = straight->rgba;
    clean_up_photo(cleaned, mode, level);
    if (!wanted()) return enhance_stopped();
    auto jpeg = codec::encode_jpeg(straight->width, straight->height, cleaned,
                                   kEnhancedJpegQuality, 72);
    if (!jpeg) return std::unexpected(jpeg.error());
    return EnhancedPicture{std::move(*jpeg), straight};
}

EnhanceResult straighten_and_clean(render::PdfContext& context, const render::PageJob& job,
                                   const Corners& shown_corners, std::uint8_t mode,
                                   std::uint8_t level, const StillWanted& wanted) {
    if (!wanted()) return enhance_stopped();
    render::RenderResult shown = context.render_page(job);
    if (shown.error) return std::unexpected(*shown.error);
    if (!wanted()) return enhance_stopped();
    std::array<geom::Point, 4> source{};
    for (std::size_t i = 0; i < 4; ++i)
        source[i] = {shown_corners[i][0] * shown.width, shown_corners[i][1] * shown.height};
    const std::array<geom::Point, 4> output{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const auto to_source = geom::perspective_transform(output, source);
    if (!to_source) return std::unexpected(std::string(i18n::tr("the frame has no area")));
    const auto [width, height] = straightened_size(source, kMaxStraightenedSide);
    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(shown.pixels.data()), shown.pixels.size() * 4);
    auto straight = std::make_shared<StraightPhoto>();
    straight->rgba =
        warp_to_rectangle(pixels, shown.width, shown.height, *to_source, width, height);
    straight->width = width;
    straight->height = height;
    return clean_and_encode(std::move(straight), mode, level, wanted);
}

namespace {

// Everything the worker needs to draw and straighten the photograph, found on the interface
// thread from the document as it is now.
struct CameraPhotoSource {
    cos::SharedBuffer bytes;
    render::RenderSettings settings;
    render::PageJob job;
    Corners shown_corners{};
    std::uint64_t picture = 0;
};

std::expected<CameraPhotoSource, std::string> camera_photo_source(
    const engine::OpenDocument& doc, std::uint64_t page, const Corners& corners) {
    if (!doc.document) return std::unexpected(std::string("no such document"));
    if (page >= doc.pages.size()) return std::unexpected(std::string("no such page"));
    const engine::PageInfo& info = doc.pages[page];
    const PageFrame frame = frame_of(info);
    auto images = engine::page_images(doc, page);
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
    auto job = canvas::image_area_job(info, page, {info.x0, info.y0, info.x1, info.y1},
                                      pixel_width, false);
    if (!job) return std::unexpected(std::move(job).error());
    auto bytes = doc.render_bytes();
    if (!bytes) return std::unexpected(bytes.error().to_string());

    // Each picture corner takes the frame corner shown at the same place, so the straightened
    // paper is stored the right way round for the picture's own drawing.
    const std::array<geom::Point, 4> unit{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    Corners picture_shown{};
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point p = picture.placement.transform_point(unit[i]);
        picture_shown[i] = page_point_to_shown({p.x, p.y}, frame);
    }
    const auto frame_corner = frame_corner_for_picture_corner(picture_shown);
    CameraPhotoSource source{std::move(*bytes), doc.render_settings(), *job, {}, *chosen};
    for (std::size_t i = 0; i < 4; ++i)
        source.shown_corners[i] = page_point_to_shown(corners[frame_corner[i]], frame);
    return source;
}

// Runs `work` on a worker and records the request in the tab; says so when no worker could be
// started.
void start_camera_job(App& app, DocumentTab& view, const EnhanceRequest& request,
                      std::move_only_function<EnhanceResult(const StillWanted&)> work) {
    EnhanceJob job{request, {}};
    auto started = jobs::start_worker(
        "camera-enhance", [work = std::move(work), slot = job.result, wanted = job.still_wanted(),
                           wake = app.wake]() mutable {
            slot.store(work(wanted));
            if (wake) wake();
        });
    if (!started) {
        enhance_failed(app, started.error().to_string());
        return;
    }
    // A job still running for older settings is dropped here and stops at its next step.
    view.tools.camera_job = std::move(job);
}

std::expected<void, std::string> replace_photographed_picture(App& app,
                                                              const EnhanceRequest& request,
                                                              std::vector<std::uint8_t> jpeg) {
    engine::ImageAction replace{
        engine::ImageAction::Replace{engine::share_bytes(std::move(jpeg)), "camera.jpg"}};
    engine::EditOp::Batch batch{std::string(kEnhanceUndoName), {}};
    batch.operations.push_back(canvas::image_edit(std::move(replace), request.page,
                                                  request.picture));
    if (auto applied =
            app.engine.apply_change(request.document_id, engine::EditOp{std::move(batch)});
        !applied)
        return std::unexpected(applied.error().to_string());
    return {};
}

void finish_first_enhancement(App& app, std::size_t tab, const EnhanceRequest& request,
                  EnhancedPicture picture) {
    if (auto done = replace_photographed_picture(app, request, std::move(picture.jpeg)); !done) {
        enhance_failed(app, done.error());
        return;
    }
    editing::clamp_tab_to_document(app, tab);
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr) return;
    view->tools.camera = {};
    CameraTool tool;
    tool.corners = request.corners;
    tool.page = request.page;
    tool.picture = request.picture;
    tool.straight = std::move(picture.straight);
    tool.entries = 1;
    view->tools.camera_tool = tool;
}

void finish_reapplied_enhancement(App& app, std::size_t tab, const EnhanceRequest& request,
                  EnhanceResult result) {
    const std::uint64_t document_id = request.document_id;
    CameraTool tool = *canvas_tab(app, tab)->tools.camera_tool;
    const auto restore_settings = [&] {
        if (DocumentTab* still = canvas_tab(app, tab); still && still->tools.camera_tool) {
            still->tools.camera_tool->mode = tool.last_mode;
            still->tools.camera_tool->level = tool.last_level;
        }
    };
    if (!result) {
        restore_settings();
        enhance_failed(app, result.error());
        return;
    }
    if (tool.entries > 0 && !take_back_tool_revisions(app, document_id, tool.entries)) {
        restore_settings();
        return;
    }
    std::optional<std::string> failure;
    std::uint64_t entries = tool.entries;
    bool enhanced = false;
    if (auto done = replace_photographed_picture(app, request, std::move(result->jpeg)); !done) {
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

}  // namespace

void start_enhance(App& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || view->tools.camera_job) return;
    const canvas::CameraFrame& frame = view->tools.camera;
    if (frame.state == canvas::CameraFrame::State::NotSetUp) return;
    const std::uint64_t document_id = app.tabs[tab].document_id;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr || frame.page >= doc->pages.size()) return;
    const PageFrame page = frame_of(doc->pages[frame.page]);
    Corners corners{};
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = frame_corner_to_page(frame.corners[i].x, frame.corners[i].y, page);
    auto source = camera_photo_source(*doc, frame.page, corners);
    if (!source) {
        enhance_failed(app, source.error());
        return;
    }
    EnhanceRequest request;
    request.document_id = document_id;
    request.revision = doc->revision();
    request.page = frame.page;
    request.picture = source->picture;
    request.first = true;
    request.corners = corners;
    start_camera_job(app, *view, request,
                     [source = std::move(*source)](const StillWanted& wanted) mutable {
                         render::PdfContext context(render::mupdf::mupdf_engine(),
                                                    std::move(source.bytes),
                                                    std::move(source.settings));
                         return straighten_and_clean(context, source.job, source.shown_corners,
                                                     colour_mode::colour, first_level, wanted);
                     });
}

void apply(App& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || !view->tools.camera_tool) return;
    const CameraTool& tool = *view->tools.camera_tool;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    if (doc == nullptr) return;
    EnhanceRequest request;
    request.document_id = doc->id;
    request.revision = doc->revision();
    request.page = tool.page;
    request.picture = tool.picture;
    request.mode = tool.mode;
    request.level = tool.level;
    start_camera_job(app, *view, request,
                     [straight = tool.straight, mode = tool.mode,
                      level = tool.level](const StillWanted& wanted) {
                         return clean_and_encode(straight, mode, level, wanted);
                     });
}

void poll_enhancements(App& app) {
    for (std::size_t tab = 0; tab < app.tabs.size(); ++tab) {
        DocumentTab* view = canvas_tab(app, tab);
        if (view == nullptr || !view->tools.camera_job) continue;
        std::optional<EnhanceResult> result = view->tools.camera_job->result.take();
        if (!result) continue;
        const EnhanceRequest request = view->tools.camera_job->request;
        view->tools.camera_job.reset();
        const engine::OpenDocument* doc = app.engine.find(request.document_id);
        std::optional<std::uint64_t> revision;
        if (doc != nullptr && app.tabs[tab].document_id == request.document_id)
            revision = doc->revision();
        switch (stale_reason(request, revision, view->tools.camera_tool)) {
            case StaleReason::DocumentChanged:
                // The bar goes back to what the page shows.
                if (view->tools.camera_tool) {
                    view->tools.camera_tool->mode = view->tools.camera_tool->last_mode;
                    view->tools.camera_tool->level = view->tools.camera_tool->last_level;
                }
                app.set_status_tr(
                    "The document changed while the page was being enhanced, so nothing was "
                    "changed.");
                continue;
            case StaleReason::SettingsChanged: continue;  // a newer request answers for the bar
            case StaleReason::None: break;
        }
        if (request.first) {
            if (!*result) {
                enhance_failed(app, result->error());
                continue;
            }
            finish_first_enhancement(app, tab, request, std::move(**result));
        } else {
            finish_reapplied_enhancement(app, tab, request, std::move(*result));
        }
    }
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
