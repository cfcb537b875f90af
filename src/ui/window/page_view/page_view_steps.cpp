/*
 * Draws the hover and page-size tips beside the pointer and carries out what a dragged area on a
 * page asks for. A dragged area arrives in screen coordinates and either zooms the view directly
 * or, for a snapshot, is first mapped back to the unrotated page, then to pixels, rendered and
 * copied to the clipboard. The mapping relies on the rectangles the tab recorded for its drawn
 * pages, so a page without one gives no snapshot. The last rendered picture is handed back through
 * a reference the caller owns.
 */
#include "ui/window/page_view/page_view_steps.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/canvas/area_request.hpp"
#include "ui/canvas/linked_pdf.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/canvas/page_view_tips.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/image_clipboard.hpp"
#include "ui/window/page_view/copy_text.hpp"

namespace folionix::ui::canvas {

namespace {

// The tip areas are plain tooltips of the toolkit placed by hand.
void tip_area(const char* id, ImVec2 at, ImVec2 pivot, std::string_view text, float wrap) {
    ImGui::SetNextWindowPos(at, ImGuiCond_Always, pivot);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 5));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoTitleBar |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // The wrap position counts from the window's left side, so the cursor's offset is added to
    // keep `wrap` the width of the text itself. Zero or less leaves lines unwrapped.
    if (wrap > 0) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    // Passing the end pointer matters: a string_view need not end in a zero byte, and a percent
    // sign in the text stays literal.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (wrap > 0) ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::PopStyleVar();
}

// Framebuffer pixels per interface point, horizontally. The toolkit's IO may only be read while a
// context exists, so without one the result is empty and the scale calculation gets no density.
std::optional<float> pixels_per_point_of_interface() {
    if (ImGui::GetCurrentContext() == nullptr) return std::nullopt;
    return ImGui::GetIO().DisplayFramebufferScale.x;
}

// Renders the area through a fresh render context of the document's current state.
std::expected<SnapshotImage, std::string> render_area(const engine::OpenDocument& doc,
                                                      std::uint64_t page,
                                                      const SnapshotPixels& pixels) {
    if (page >= doc.pages.size()) return std::unexpected(std::string("no such page"));
    const engine::PageInfo& info = doc.pages[page];
    // The tile is cut to the page image: the area may hang over its edges.
    const double image_w = std::ceil(static_cast<double>(info.width) * pixels.scale);
    const double image_h = std::ceil(static_cast<double>(info.height) * pixels.scale);
    // Both edges are clamped separately, rather than the width, so an overhanging area loses just
    // its outer part. With x = -10 and width 50 the edges become 0 and 40, a tile 40 pixels wide.
    const std::int64_t x0 = std::clamp<std::int64_t>(pixels.x, 0, static_cast<std::int64_t>(image_w));
    const std::int64_t y0 = std::clamp<std::int64_t>(pixels.y, 0, static_cast<std::int64_t>(image_h));
    const std::int64_t x1 = std::clamp<std::int64_t>(pixels.x + pixels.width, 0, static_cast<std::int64_t>(image_w));
    const std::int64_t y1 = std::clamp<std::int64_t>(pixels.y + pixels.height, 0, static_cast<std::int64_t>(image_h));
    // An area wholly beside the page collapses to equal edges after clamping. Stopping here also
    // keeps the unsigned differences below at 1 or more.
    if (x1 <= x0 || y1 <= y0) return std::unexpected(std::string("the area lies outside the page"));
    auto context = doc.render_context(render::mupdf::mupdf_engine());
    if (!context) return std::unexpected(context.error().to_string());
    render::PageJob job = render::page_image_job(page, pixels.scale);
    job.area = render::Tile{static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                            static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0)};
    render::RenderResult drawn = context->render_page(job);
    if (drawn.error) return std::unexpected(*drawn.error);
    return SnapshotImage{drawn.width, drawn.height, std::move(drawn.pixels)};
}

// `page_rect` is in page units, not screen pixels. A tiny area or a refused copy ends without a
// failure message from here; later failures are put in the status line.
void take_snapshot(AppCore& app, std::optional<SnapshotImage>& last_snapshot, DocumentTab& tab,
                   const engine::OpenDocument& doc, std::uint64_t page,
                   const ScreenRect& page_rect) {
    if (snapshot_too_small(page_rect)) return;
    if (!copy_allowed(app, tab.document_id)) return;
    const auto failed = [&](const std::string& e) {
        app.set_status_with("Couldn't take the snapshot: {e}", {{"e", e}});
    };
    if (app.engine.find(tab.document_id) == nullptr) return failed("no document");
    const auto pixels = snapshot_pixels(page_rect, snapshot_scale(pixels_per_point_of_interface(), tab.zoom));
    if (!pixels) return failed(pixels.error());
    auto image = render_area(doc, page, *pixels);
    if (!image) return failed(image.error());
    // The size is read before the image is moved away, because the success message still needs it.
    const std::uint32_t w = image->width, h = image->height;
    auto copied = copy_picture_to_clipboard(w, h, image->pixels);
    // Kept before the clipboard result is checked, so the rendered picture remains available even
    // when copying fails.
    last_snapshot = std::move(*image);
    if (!copied) return failed(copied.error());
    app.set_status_with("The selected area has been copied ({w} \u00D7 {h} pixels)",
                        {{"w", fmt::format("{}", w)}, {"h", fmt::format("{}", h)}});
}

}  // namespace

void page_hover_tip(std::optional<ScreenPoint> pointer, const std::optional<std::string>& hover_text) {
    if (hover_text && pointer) {
        tip_area("##page-hover-tip",
                 ImVec2(pointer->x + hover_tip_offset.x, pointer->y + hover_tip_offset.y),
                 ImVec2(0, 0), *hover_text, hover_tip_wrap);
    }
}

void page_size_tip_step(AppCore& app, const DocumentTab& tab, std::span<const engine::PageInfo> pages,
                        bool interactive, std::optional<ScreenPoint> pointer) {
    const auto size = page_size_tip(tab.current_page, pages, interactive, tab.view_rect, pointer,
                                    static_cast<std::uint8_t>(app.settings.units));
    if (size && pointer) {
        // Beside the pointer, letting clicks through to the page under it.
        const FloatingArea chip{"##page-size-chip",
                                ImVec2(pointer->x + page_size_tip_offset.x,
                                       pointer->y + page_size_tip_offset.y),
                                ImVec2(0, 1), true, false};
        show_chip(chip, *size, theme::palette());
    }
}

// Maps a screen rectangle to page units with the view's rotation undone. The result is not cut to
// the page: a drag past its edge gives fractions below 0 or above 1, which the rendering step
// clips.
std::optional<ScreenRect> page_image_rect(const DocumentTab& tab,
                                          std::span<const engine::PageInfo> pages,
                                          std::uint64_t page, const ScreenRect& screen) {
    if (page >= pages.size()) return std::nullopt;
    const auto drawn = std::ranges::find_if(tab.page_rects, [&](const auto& e) { return e.first == page; });
    if (drawn == tab.page_rects.end()) return std::nullopt;
    const ScreenRect& on = drawn->second;
    // Guards the divisions below; written as a negation so that NaN sizes are refused too.
    if (!(on.width() > 0 && on.height() > 0)) return std::nullopt;
    // Fractions of the drawn page, turned back by the view's rotation to the page image.
    const auto fraction = [&](ScreenPoint p) -> ScreenPoint {
        const float fx = (p.x - on.min.x) / on.width();
        const float fy = (p.y - on.min.y) / on.height();
        // At 90, a 600 × 800 page is drawn 800 × 600. With its corner at the origin, the screen
        // point (80, 60) has fractions (0.1, 0.1) and maps to (0.1, 0.9), which is (60, 720) on
        // the page.
        switch (tab.view_rotation) {
        case 90: return {fy, 1 - fx};
        case 180: return {1 - fx, 1 - fy};
        case 270: return {1 - fy, fx};
        default: return {fx, fy};
        }
    };
    const ScreenPoint a = fraction(screen.min);
    const ScreenPoint b = fraction(screen.max);
    const float w = pages[page].width;
    const float h = pages[page].height;
    // Turning can swap which corner is smaller, so the corners are sorted again. In the example
    // above, a drag on to (400, 300) gives (300, 400), and the rectangle runs from (60, 400) to
    // (300, 720).
    return ScreenRect{{std::min(a.x, b.x) * w, std::min(a.y, b.y) * h},
                      {std::max(a.x, b.x) * w, std::max(a.y, b.y) * h}};
}

void area_request_step(AppCore& app, std::optional<SnapshotImage>& last_snapshot, DocumentTab& tab,
                       const engine::OpenDocument& doc, const MarqueeRequest& request) {
    using Kind = settings::QuickTool::Kind;
    // Zooming works on the screen rectangle as dragged; only the snapshot needs page coordinates.
    // With any other quick tool the request has no effect.
    if (app.quick_tool.kind == Kind::MarqueeZoom) {
        marquee_zoom(tab, request.screen);
    } else if (app.quick_tool.kind == Kind::Snapshot) {
        if (const auto rect = page_image_rect(tab, doc.pages, request.page, request.screen)) {
            take_snapshot(app, last_snapshot, tab, doc, request.page, *rect);
        }
    }
}

}  // namespace folionix::ui::canvas
