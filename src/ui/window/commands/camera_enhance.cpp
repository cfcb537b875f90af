/*
 * Takes a framed photograph through a request built on the interface thread, a worker run and a
 * commit in a later frame. propose_frame places the frame, start_enhance and apply each leave a
 * job in the tab's tools, and poll_enhancements takes the result and, unless it is stale, has it
 * finished as a first or a repeated enhancement. The first one creates camera_tool; apply and
 * rotate return at once without it. The tool's entries counts how many of the newest undo
 * revisions are its own, so code that adds or takes back such a revision must keep that count
 * true.
 */
#include "ui/window/commands/camera_enhance.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/enhance.hpp"
#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/bars/camera_tool.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/canvas/tools/camera_frame.hpp"
#include "ui/commands/camera_pixels.hpp"
#include "ui/commands/page_lookups.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/overlays/image_overlay_view.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::camera {

namespace {

using Corners = std::array<std::array<double, 2>, 4>;

// The values are given by position, so their order must follow the fields of PageFrame.
PageFrame frame_of(const engine::PageInfo& info) {
    return {info.x0, info.y0, info.x1, info.y1, info.width, info.height, info.rotation};
}

// The undo name is translated for the status line only; take_back_tool_revisions compares history
// labels with the untranslated constant.
void enhance_failed(AppCore& app, const std::string& e) {
    app.set_status_with("{label} failed: {e}",
                        {{"label", std::string(i18n::tr(kEnhanceUndoName))}, {"e", e}});
}

// Null when the index is past the last tab or when no view exists for its document. Code that has
// just changed the document calls this again and tests the answer, instead of going on with the
// pointer it had.
DocumentTab* canvas_tab(AppCore& app, std::size_t tab) {
    if (tab >= app.tabs.size()) return nullptr;
    if (canvas::find_tab_view(app, app.tabs[tab].document_id) == nullptr) return nullptr;
    return &canvas::tab_view_for(app, tab).tab;
}

// Takes back the tool's revisions, newest first; on any mismatch what was undone here is redone
// and false returned, so revisions made behind the tool are never lost.
bool take_back_tool_revisions(AppCore& app, std::uint64_t document_id, std::uint64_t entries) {
    std::uint64_t undone = 0;
    bool matched = true;
    for (std::uint64_t step = 0; step < entries; ++step) {
        const engine::OpenDocument* doc = app.engine.find(document_id);
        // The enhancement is the tool's oldest revision and those after it are rotations. With
        // entries at 3 the labels must come as "Rotate page", "Rotate page", "Enhance camera
        // image". With 0 the loop is not entered and the answer is true.
        const std::string_view wanted = step + 1 < entries ? kRotateUndoName : kEnhanceUndoName;
        // The label is tested before undo is called, so a revision of another name stays where it
        // is.
        if (doc == nullptr || doc->undo.empty() || doc->undo.back().label != wanted ||
            !app.engine.undo(document_id)) {
            matched = false;
            break;
        }
        ++undone;
    }
    if (matched) return true;
    // Redoes as many steps as were undone: when the third of three does not match, undone is 2 and
    // two redos follow. A redo that fails ends the loop.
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
    // The pointer is tested before the sizes are read through it. A picture with either side zero
    // is refused like a missing one.
    if (!straight || straight->picture.width == 0 || straight->picture.height == 0)
        return std::unexpected(std::string(i18n::tr("the frame has no area")));
    if (!wanted()) return enhance_stopped();
    auto picture = engine::camera::clean_and_encode(straight->picture, mode, level);
    if (!picture) return std::unexpected(picture.error().to_string());
    return EnhancedPicture{std::move(*picture), straight};
}

namespace {

// Runs `work` on a worker and records the request in the tab; says so when no worker could be
// started.
void start_camera_job(AppCore& app, DocumentTab& view, const EnhanceRequest& request,
                      std::move_only_function<EnhanceResult(const StillWanted&)> work) {
    EnhanceJob job{request, {}};
    // The closure owns all it needs: the work, the result slot, the check for being wanted and a
    // copy of the wake function. It holds no reference to the app or the tab, which may change
    // while it runs.
    auto started = jobs::start_worker(
        "camera-enhance", [work = std::move(work), slot = job.result, wanted = job.still_wanted(),
                           wake = app.wake]() mutable {
            // The result is stored before the wake, so the frame that follows can already take it.
            // Without a wake function the result waits for the next poll.
            slot.store(work(wanted));
            if (wake) wake();
        });
    // The new job goes into the tab only after the worker has started. When that fails, an older
    // job stays in place and its result can still be taken.
    if (!started) {
        enhance_failed(app, started.error().to_string());
        return;
    }
    // A job still running for older settings is dropped here and stops at its next step.
    view.tools.camera_job = std::move(job);
}

// The page is replaced by a one-page PDF of the picture, at the resolution the sheet had.
std::expected<void, std::string> replace_page(AppCore& app, const EnhanceRequest& request,
                                              const EnhancedPicture& picture) {
    // This goes straight to the engine and not through editing::apply_edit, so the callers clamp
    // the tab and report a failure themselves.
    if (auto applied = engine::camera::put_enhanced_page(app.engine, request.document_id,
                                                         request.page, picture);
        !applied)
        return std::unexpected(applied.error().to_string());
    return {};
}

// Commits the picture and opens the camera tool on it. When the page can't be replaced, the
// function returns before the frame is cleared, so the user's corners are still there for another
// try.
void finish_first_enhancement(AppCore& app, std::size_t tab, const EnhanceRequest& request,
                              EnhancedPicture picture) {
    if (auto done = replace_page(app, request, picture); !done) {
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
    tool.straight = std::move(picture.straight);
    // Just the enhancement is in the history so far; each later rotation adds 1.
    tool.entries = 1;
    view->tools.camera_tool = tool;
}

// Swaps the tool's old revisions for a new enhancement: they are undone, the page is replaced, and
// the net rotation is put back. On failure the bar's mode and level return to the last ones
// applied.
void finish_reapplied_enhancement(AppCore& app, std::size_t tab, const EnhanceRequest& request,
                                  EnhanceResult result) {
    const std::uint64_t document_id = request.document_id;
    // A copy, because the old entries, rotation and settings are still needed after the history
    // has changed and the view has been looked up again.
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
    // The undo must come before the replacement, or the new revision would lie on top of the old
    // ones. On a mismatch the new picture is dropped and the bar's settings go back.
    if (tool.entries > 0 && !take_back_tool_revisions(app, document_id, tool.entries)) {
        restore_settings();
        return;
    }
    std::optional<std::string> failure;
    std::uint64_t entries = tool.entries;
    bool enhanced = false;
    if (auto done = replace_page(app, request, *result); !done) {
        failure = done.error();
        // The enhancement in force before comes back: the last settings still describe the page.
        for (std::uint64_t i = 0; i < tool.entries; ++i) {
            // When a redo fails, entries becomes the number that did come back: with 3 entries and
            // a failure at i = 2, the tool counts 2.
            if (!app.engine.redo(document_id)) {
                entries = i;
                break;
            }
        }
    } else {
        enhanced = true;
        entries = 1;
        // Several turns become one. After three clockwise turns the tool has rotation 270 and 4
        // entries; now there is the enhancement plus a single turn by final_angle(270), or no turn
        // if that is 0. If the turn fails, the enhancement stays and entries remains 1.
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
        // last_mode and last_level must describe the picture on the page, so they move on only
        // when the new one is in. Otherwise the bar is set back to them.
        if (enhanced) {
            open.last_mode = tool.mode;
            open.last_level = tool.level;
        } else {
            open.mode = tool.last_mode;
            open.level = tool.last_level;
        }
    }
    // Also reached when the enhancement succeeded and only the turn after it failed.
    if (failure) enhance_failed(app, *failure);
}

}  // namespace

void propose_frame(AppCore& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    // A frame is proposed once: any state other than NotSetUp ends the call, so corners the user
    // has moved are not overwritten.
    if (view == nullptr || view->tools.camera.state != canvas::CameraFrame::State::NotSetUp) return;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    if (doc == nullptr || !engine::can_modify(*doc)) return;
    const std::uint64_t page = view->current_page;
    const std::optional<engine::PageInfo> found_page = commands::page_info(page, *doc);
    if (!found_page) return;
    const engine::PageInfo& info = *found_page;
    canvas::CameraFrame& frame = view->tools.camera;
    frame.page = page;
    frame.corners = canvas::default_camera_corners(info.width, info.height);
    // Set before the search for the sheet, so an unsuccessful search leaves the default corners in
    // use and is not repeated by the next call.
    frame.state = canvas::CameraFrame::State::Idle;
    const auto found =
        engine::detect_camera_page_corners(app.engine, doc->id, page, render::mupdf::mupdf_engine());
    if (!found) return;
    std::array<std::pair<double, double>, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i) corners[i] = {(*found)[i].x, (*found)[i].y};
    // The corners found are converted for the page as shown before they go into the frame;
    // start_enhance converts the frame's corners back to page coordinates.
    const commands::CameraCorners shown = commands::camera_corners(page, info, corners);
    for (std::size_t i = 0; i < 4; ++i)
        frame.corners[i] = {shown.points[i].first, shown.points[i].second};
}

void start_enhance(AppCore& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    // A running job blocks a second first enhancement, whereas apply replaces the running job with
    // its own.
    if (view == nullptr || view->tools.camera_job) return;
    const canvas::CameraFrame& frame = view->tools.camera;
    if (frame.state == canvas::CameraFrame::State::NotSetUp) return;
    const std::uint64_t document_id = app.tabs[tab].document_id;
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr) return;
    const std::optional<engine::PageInfo> info = commands::page_info(frame.page, *doc);
    if (!info) return;
    const PageFrame page = frame_of(*info);
    Corners corners{};
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = frame_corner_to_page(frame.corners[i].x, frame.corners[i].y, page);
    engine::camera::Corners page_corners{};
    for (std::size_t i = 0; i < 4; ++i) page_corners[i] = {corners[i][0], corners[i][1]};
    // The photo is taken from the engine here and then moved into the job, so the worker does not
    // read the open document.
    auto photo = engine::camera::camera_photo(app.engine, document_id, frame.page, page_corners);
    if (!photo) {
        enhance_failed(app, photo.error().to_string());
        return;
    }
    EnhanceRequest request;
    request.document_id = document_id;
    // poll_enhancements passes this on with the revision found at arrival, to tell whether the
    // document has changed in between.
    request.revision = doc->revision();
    request.page = frame.page;
    request.first = true;
    request.corners = corners;
    start_camera_job(app, *view, request,
                     [photo = std::move(*photo)](const StillWanted& wanted) -> EnhanceResult {
                         auto sheet = engine::camera::enhance_camera_image(
                             photo, colour_mode::colour, first_level,
                             render::mupdf::mupdf_engine(), wanted);
                         if (!sheet) return std::unexpected(sheet.error().to_string());
                         return std::move(*sheet);
                     });
}

void apply(AppCore& app, std::size_t tab) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || !view->tools.camera_tool) return;
    const CameraTool& tool = *view->tools.camera_tool;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    if (doc == nullptr) return;
    EnhanceRequest request;
    request.document_id = doc->id;
    request.revision = doc->revision();
    request.page = tool.page;
    request.mode = tool.mode;
    request.level = tool.level;
    // Work starts from the straightened photograph kept in the tool, so the page is neither drawn
    // nor straightened again. Mode and level are captured by value; later changes in the bar don't
    // reach this job.
    start_camera_job(app, *view, request,
                     [straight = tool.straight, mode = tool.mode,
                      level = tool.level](const StillWanted& wanted) {
                         return clean_and_encode(straight, mode, level, wanted);
                     });
}

void poll_enhancements(AppCore& app) {
    for (std::size_t tab = 0; tab < app.tabs.size(); ++tab) {
        DocumentTab* view = canvas_tab(app, tab);
        if (view == nullptr || !view->tools.camera_job) continue;
        // Empty while the worker is still busy; the job then stays for a later frame.
        std::optional<EnhanceResult> result = view->tools.camera_job->result.take();
        if (!result) continue;
        // Copied first, because the reset on the next line destroys the job that holds it.
        const EnhanceRequest request = view->tools.camera_job->request;
        view->tools.camera_job.reset();
        const engine::OpenDocument* doc = app.engine.find(request.document_id);
        // Stays empty when the document is closed or the tab now shows another one, which
        // stale_reason is given in place of a revision.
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

void rotate(AppCore& app, std::size_t tab, bool clockwise) {
    DocumentTab* view = canvas_tab(app, tab);
    if (view == nullptr || !view->tools.camera_tool) return;
    const std::int32_t angle = clockwise ? 90 : -90;
    engine::EditOp::RotatePages turn;
    turn.pages = {view->tools.camera_tool->page};
    turn.degrees = angle;
    // A turn that fails is not counted. Two clockwise turns and one back after an enhancement give
    // rotation 90 and entries 4, since the angles add up while each turn is a revision of its own.
    if (!editing::apply_edit(app, engine::EditOp{turn})) return;
    if (DocumentTab* still = canvas_tab(app, tab); still && still->tools.camera_tool) {
        still->tools.camera_tool->rotation += angle;
        still->tools.camera_tool->entries += 1;
    }
}

}  // namespace folionix::ui::camera
