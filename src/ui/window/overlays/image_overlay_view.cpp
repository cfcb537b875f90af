#include "ui/window/overlays/image_overlay_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr const char* kImageMenuId = "##image-context-menu";
// Pictures taken from the page are drawn at most this many pixels a side.
constexpr double kMaxImagePixels = 4096;

// The drawing's box in the displayed page's points from its top-left corner (view rotation
// aside), where the renderer's areas are measured.
ScreenRect displayed_box(const PageGeometry& geometry, const engine::Rect& box) {
    const DocumentPages document{{&geometry, 1}};
    const PagePlacement flat{{{0, 0}, {geometry.width, geometry.height}},
                             std::max(geometry.width, 1.0f), std::max(geometry.height, 1.0f), 0};
    const DrawnPage drawn{0, flat, document};
    const ScreenPoint a = drawn.page_to_screen({box.x0, box.y0});
    const ScreenPoint b = drawn.page_to_screen({box.x1, box.y1});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

ImageMenuOutcome image_context_menu(std::uint64_t page, std::uint64_t image,
                                    const std::vector<ImageRecord>& images,
                                    ImageSelection& selection) {
    ImageMenuOutcome outcome;
    for (const ImageMenuRow& row : image_menu_rows(images, image)) {
        if (row.separator_before) ImGui::Separator();
        if (widgets::menu_item(row.label.c_str(), nullptr, false, row.enabled)) {
            outcome = choose_image_menu_entry(row.entry, page, image, images, selection);
            ImGui::CloseCurrentPopup();
        }
    }
    return outcome;
}

std::expected<render::PageJob, std::string> image_area_job(const engine::PageInfo& info,
                                                           std::uint64_t page,
                                                           const engine::Rect& box,
                                                           std::uint32_t pixel_width,
                                                           bool with_annotations) {
    const ScreenRect area = displayed_box(info, box);
    if (area.width() <= 0 || area.height() <= 0)
        return std::unexpected(std::string(i18n::tr("the image has no area")));
    // About the image's own pixels, never below the page's points nor beyond the pixel cap.
    double scale = pixel_width > 0 ? pixel_width / static_cast<double>(area.width()) : 2.0;
    scale = std::clamp(scale, 1.0, 8.0);
    scale = std::min(scale, kMaxImagePixels / std::max(area.width(), area.height()));
    const double image_w = std::ceil(static_cast<double>(info.width) * scale);
    const double image_h = std::ceil(static_cast<double>(info.height) * scale);
    const auto at = [](double v, double most) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, most));
    };
    const std::uint32_t x0 = at(std::floor(area.min.x * scale), image_w);
    const std::uint32_t y0 = at(std::floor(area.min.y * scale), image_h);
    const std::uint32_t x1 = at(std::ceil(area.max.x * scale), image_w);
    const std::uint32_t y1 = at(std::ceil(area.max.y * scale), image_h);
    if (x1 <= x0 || y1 <= y0)
        return std::unexpected(std::string(i18n::tr("the image lies outside the page")));
    render::PageJob job = render::page_image_job(page, static_cast<float>(scale));
    job.area = render::Tile{x0, y0, x1 - x0, y1 - y0};
    job.annotations = with_annotations ? 1 : 0;
    return job;
}

std::expected<SnapshotImage, std::string> render_image_area(const engine::OpenDocument& doc,
                                                            std::uint64_t page,
                                                            const engine::Rect& box,
                                                            std::uint32_t pixel_width,
                                                            bool with_annotations) {
    if (page >= doc.pages.size()) return std::unexpected(std::string("no such page"));
    auto job = image_area_job(doc.pages[page], page, box, pixel_width, with_annotations);
    if (!job) return std::unexpected(std::move(job).error());
    auto context = doc.render_context(render::mupdf::mupdf_engine());
    if (!context) return std::unexpected(context.error().to_string());
    render::RenderResult drawn = context->render_page(*job);
    if (drawn.error) return std::unexpected(*drawn.error);
    return SnapshotImage{drawn.width, drawn.height, std::move(drawn.pixels)};
}

void image_overlay_window_step(App&, TabView& view, const engine::OpenDocument& doc) {
    ImageCanvasState& state = view.tab.tools.images;
    if (std::exchange(state.open_menu, false)) ImGui::OpenPopup(kImageMenuId);
    // The menu's rows keep clear of its border, as the canvas's other menus do.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 6));
    const bool menu_open = ImGui::BeginPopup(kImageMenuId);
    ImGui::PopStyleVar();
    if (menu_open) {
        const auto found = state.pages.find(state.selection.page);
        if (state.selection.mode == ImageMode::None || found == state.pages.end() ||
            state.selection.image >= found->second.records.size()) {
            ImGui::CloseCurrentPopup();
        } else {
            const ImageSelection selected = state.selection;
            ImageMenuOutcome outcome = image_context_menu(
                selected.page, selected.image, found->second.records, state.selection);
            if (outcome.edit) {
                replace_queued_edit(view.tab, std::move(*outcome.edit));
                if (state.selection.mode != ImageMode::None)
                    state.selection.follows_edit_after = doc.revision();
            }
            if (outcome.request) state.request = outcome.request;
        }
        ImGui::EndPopup();
    }
}

}  // namespace folionix::ui::canvas
