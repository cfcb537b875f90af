/*
 * Renders the shown figure on a worker thread, draws the result in a fixed box and handles the row
 * that steps between figures. refresh_figure_preview runs every frame: it first collects finished
 * pixels, then starts a render if the index has changed since the last try. The worker sends its
 * result through a channel and wakes the interface, and the texture is made on the side that calls
 * refresh. The navigation row only moves the index, which the next refresh sees as a new figure.
 */
#include "ui/window/dialogs/document/figure_preview.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "i18n/lookup.hpp"
#include "jobs/background_result.hpp"
#include "jobs/channel.hpp"
#include "jobs/worker.hpp"
#include "platform/worker_registry.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::dialogs {

namespace {

// preview_frame in the alternate text dialog writes out the same 380 by 220 for its background, so
// the two must be changed together.
constexpr float kBoxWidth = 380;
constexpr float kBoxHeight = 220;
constexpr float kMostEnlargement = 2;
constexpr float kStepSide = 28;

}  // namespace

std::optional<render::RenderResult> FigureRender::operator()(
    const render::SharedCancel& cancel) const {
    // Cancelling is checked before and again after the document is parsed, so a job dropped
    // meanwhile doesn't go on to render. A null flag means the job can't be cancelled.
    if (cancel && cancel->load()) return std::nullopt;
    render::PdfContext context(engine, bytes, settings);
    if (!context.parsed() || (cancel && cancel->load())) return std::nullopt;
    render::RenderResult drawn = context.render_page(job, cancel);
    if (drawn.error || drawn.width == 0 || drawn.height == 0) return std::nullopt;
    return drawn;
}

// Gathers on the caller's side what the worker needs, so that the job itself takes no reference to
// the open document. A figure without a page or bounds, or with a page beyond the document's end,
// gives nothing and is never used to index the pages.
std::optional<FigureRender> figure_render(const engine::OpenDocument& doc,
                                          const alt::Figure& figure, float pixels_per_point) {
    if (!figure.page || !figure.bounds || *figure.page >= doc.pages.size()) return std::nullopt;
    const auto cut = alt::figure_cut(doc.pages[*figure.page], *figure.bounds, pixels_per_point);
    if (!cut) return std::nullopt;
    auto bytes = doc.render_bytes_now();
    if (!bytes) return std::nullopt;
    FigureRender render{render::mupdf::mupdf_engine(), std::move(bytes->bytes),
                        doc.render_settings(), render::page_image_job(*figure.page, cut->zoom)};
    // Zoom and area come from the same cut and belong together; the area limits the page's image
    // to the figure.
    render.job.area = cut->area;
    return render;
}

namespace {

// The pixels of the shown figure's job, once they came, become its texture.
void take_figure_pixels(alt::AltTextState& state) {
    if (!state.preview_job) return;
    // The user has stepped on since this job began, so its pixels must not appear under another
    // figure.
    if (state.preview_job->index() != state.index) {
        state.preview_job.reset();
        return;
    }
    // Two levels of empty: no outer value means the result hasn't come and the job stays for the
    // next frame. An outer value with nothing inside means the render failed, so the job ends and
    // the box keeps "No preview".
    auto pixels = state.preview_job->take();
    if (!pixels) return;
    state.preview_job.reset();
    if (!*pixels) return;
    canvas::WindowTextureSink sink(0);
    state.preview = sink.create_texture("alt-figure", std::move((*pixels)->pixels),
                                        (*pixels)->width, (*pixels)->height);
}

void start_figure_render(alt::AltTextState& state, FigureRender render,
                         const std::function<void()>& wake) {
    auto [sender, receiver] = jobs::make_channel<alt::FigurePreviewJob::Pixels>();
    render::SharedCancel cancel = render::make_cancel_flag();
    // The receiver is stored before the worker starts, so the result has somewhere to go however
    // fast it comes. The job and the worker share one cancel flag.
    state.preview_job.emplace(state.index, std::move(receiver), cancel);
    // Without a thread the job is dropped unrun: its channel ends empty and the box says
    // "No preview".
    (void)jobs::start_worker(
        "alt-figure",
        [render = std::move(render), sender = std::move(sender), cancel, wake]() mutable {
            // The end of the program does not wait for a preview nobody will see.
            if (!platform::workers_told_to_stop() && sender.send(render(cancel)) && wake) wake();
        },
        jobs::kBackgroundStackBytes);
}

}  // namespace

void refresh_figure_preview(alt::AltTextState& state, const engine::OpenDocument* doc,
                            float pixels_per_point, const std::function<void()>& wake) {
    if (doc == nullptr) {
        state.preview_job.reset();
        return;
    }
    // Must come before the early return below, which is taken on every frame after the first for a
    // figure; otherwise finished pixels would never be collected.
    take_figure_pixels(state);
    // A figure whose page fails to render keeps "No preview" without a new try every frame.
    if (state.preview_tried && state.preview_index == state.index) return;
    // The old texture goes first, so the previous figure isn't shown while the new one renders.
    // The try is noted before figure_render is asked, so a figure that can't be rendered at all
    // isn't tried again each frame either.
    state.preview.reset();
    state.preview_job.reset();
    state.preview_index = state.index;
    state.preview_tried = true;
    if (state.index >= state.figures.size()) return;
    if (auto render = figure_render(*doc, state.figures[state.index], pixels_per_point))
        start_figure_render(state, std::move(*render), wake);
}

void figure_preview(const canvas::TextureRef& texture, const theme::Palette& palette) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 centre(at.x + kBoxWidth / 2, at.y + kBoxHeight / 2);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Zero sizes must end here, since the other branch divides by them.
    if (!texture || texture->width == 0 || texture->height == 0) {
        ImFont* font = theme::font(theme::FontFamily::Proportional, 13);
        const std::string text(i18n::tr("No preview"));
        const ImVec2 extent = font->CalcTextSizeA(13, FLT_MAX, 0, text.c_str());
        list->AddText(font, 13, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2),
                      theme::packed(palette.text_muted), text.c_str());
    } else {
        const float w = static_cast<float>(texture->width);
        const float h = static_cast<float>(texture->height);
        const float by_width = kBoxWidth / w;
        const float by_height = kBoxHeight / h;
        const float fit = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
        // The picture fits the box but grows to at most twice its size. A 760 by 880 texture gets
        // min(0.5, 0.25) and is drawn 190 by 220; one of 50 by 40 would fit at 5.5 but is held at
        // 2 and drawn 100 by 80.
        const float scale = std::min(fit, kMostEnlargement);
        const ImVec2 half(w * scale / 2, h * scale / 2);
        list->AddImage(reinterpret_cast<ImTextureID>(texture->id),
                       ImVec2(centre.x - half.x, centre.y - half.y),
                       ImVec2(centre.x + half.x, centre.y + half.y), ImVec2(0, 0), ImVec2(1, 1),
                       IM_COL32_WHITE);
    }
    // Painting into the draw list doesn't move the cursor, so this item reserves the box, the same
    // size with or without a picture.
    ImGui::Dummy(ImVec2(kBoxWidth, kBoxHeight));
}

FigureRowClicks alt_text_buttons() {
    // The positions here are the numbers compared below, so reordering the buttons means changing
    // both tests.
    const RowButton buttons[] = {{"Save & Close"}, {"Cancel"}};
    FigureRowClicks clicks;
    if (const auto clicked = button_row(buttons)) {
        clicks.save = *clicked == 0;
        clicks.cancel = *clicked == 1;
    }
    return clicks;
}

bool alt_text_close_button() {
    const RowButton close{"Close"};
    return button_row(std::span(&close, 1)).has_value();
}

bool previous_figure_button(bool enabled) {
    return widgets::gated_icon_button(enabled, "chevron-left", kStepSide, "Previous figure");
}

bool next_figure_button(bool enabled) {
    return widgets::gated_icon_button(enabled, "chevron-right", kStepSide, "Next figure");
}

FigureRowClicks figure_navigation_row(std::uint64_t& index, std::uint64_t count) {
    const std::uint64_t shown = index;
    const bool back = shown > 0;
    // Written as a sum because count - 1 would wrap for a count of 0. With three figures, index 0
    // allows only Next and index 2 only Previous.
    const bool on = shown + 1 < count;
    enum Code : std::size_t { Save, Cancel, Previous, Next };
    // One row at the dialog's foot: the step buttons at its left, the dialog's at its right.
    const auto clicked = footer_row(ImGui::GetID("##figure-navigation"), [back, on] {
        const ImVec2 start = ImGui::GetCursorScreenPos();
        std::optional<std::size_t> code;
        // The dialog's buttons are drawn first because their height is needed to centre the step
        // buttons, which are then placed back at the row's start.
        const FigureRowClicks dialog = alt_text_buttons();
        if (dialog.save) code = Save;
        if (dialog.cancel) code = Cancel;
        const ImVec2 end = ImGui::GetCursorScreenPos();
        // The cursor already stands one item spacing below the buttons, so that is taken off. A
        // row 36 high puts the 28-point step buttons 4 lower; a row below 28 moves them by
        // nothing.
        const float row = end.y - start.y - ImGui::GetStyle().ItemSpacing.y;
        ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + std::max(0.0f, (row - kStepSide) / 2)));
        if (previous_figure_button(back)) code = Previous;
        ImGui::SameLine();
        if (next_figure_button(on)) code = Next;
        // Back below the row, so that what follows is laid out after the taller dialog buttons.
        ImGui::SetCursorScreenPos(end);
        return code;
    });
    FigureRowClicks clicks;
    if (!clicked) return clicks;
    // The limits are tested again on the index itself, which is unsigned and would wrap below 0.
    if (*clicked == Previous && index > 0) --index;
    if (*clicked == Next && index + 1 < count) ++index;
    clicks.save = *clicked == Save;
    clicks.cancel = *clicked == Cancel;
    return clicks;
}

}  // namespace folionix::ui::dialogs
