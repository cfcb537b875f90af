/*
 * Runs the page preview as a modal popup, once per frame while `state.preview` holds a value.
 * `page_preview` refreshes that state, takes the arrow and page keys, then draws the header, the
 * page and the pager. Keys, buttons, Escape and backdrop clicks only fill the locals `step` and
 * `close` while drawing. They are applied after the popup ends, so one frame shows one position
 * throughout and a new one appears on the next frame.
 */
#include "ui/window/combine/page_preview.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/combine/preview_page.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/combine/combine_prompts.hpp"
#include "ui/window/combine/page_card.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr const char* kPopup = "combine-preview";

bool key_pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key));
}

// Keys are left alone while a text field takes input or Ctrl is held. Opposite directions pressed
// in the same frame cancel out to 0.
int key_step() {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || io.KeyCtrl)
        return 0;
    const bool back = key_pressed(ImGuiKey_LeftArrow) || key_pressed(ImGuiKey_PageUp);
    const bool forward = key_pressed(ImGuiKey_RightArrow) || key_pressed(ImGuiKey_PageDown);
    return back == forward ? 0 : forward ? 1 : -1;
}

// Also the height of the header row, in which the name and the counter are centred.
constexpr float kPreviewButton = 30;
constexpr float kPagerGap = 6;
constexpr float kNamePoints = 15;

}  // namespace

void preview_close_and_counter(bool& close, std::uint64_t page, std::uint64_t count,
                               const theme::Palette& palette) {
    const std::string counter =
        i18n::fill_placeholders(i18n::tr("Page {p} of {n}"),
                                {{"p", std::to_string(page + 1)}, {"n", std::to_string(count)}});
    // Both items are placed from the right edge, so a longer counter grows leftwards. With the
    // edge at 800, spacing 8 and a text 90 wide, the counter starts at 800 - 30 - 8 - 90 = 672 and
    // the button at 770.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const float top = ImGui::GetCursorScreenPos().y;
    const float text_width = ImGui::CalcTextSize(counter.c_str()).x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetCursorScreenPos(ImVec2(right - kPreviewButton - spacing - text_width,
                                     top + (kPreviewButton - ImGui::GetTextLineHeight()) / 2));
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_secondary)));
    widgets::label(counter);
    ImGui::PopStyleColor();
    ImGui::SetCursorScreenPos(ImVec2(right - kPreviewButton, top));
    if (icons::icon_button("preview-close", "x", kPreviewButton, i18n::tr("Close")))
        close = true;
}

void preview_header(std::string_view name, std::uint64_t page, std::uint64_t count, bool& close,
                    const theme::Palette& palette) {
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImFont* semibold = theme::font(theme::FontFamily::Semibold, kNamePoints);
    if (semibold)
        ImGui::PushFont(semibold);
    // The line height is read after the font push, so centring uses the name's own font. The 0
    // floor keeps a taller font from rising above the row.
    ImGui::SetCursorScreenPos(
        ImVec2(row.x, row.y + std::max(0.0f, (kPreviewButton - ImGui::GetTextLineHeight()) / 2)));
    widgets::label(bidi::as_drawn(name), name);
    if (semibold)
        ImGui::PopFont();
    // The name moved the cursor, so it returns to the row's start before the right-hand items
    // measure the space left.
    ImGui::SetCursorScreenPos(row);
    preview_close_and_counter(close, page, count, palette);
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + kPreviewButton));
    // Moving the cursor alone adds nothing to the window's content size; an empty item makes the
    // row count.
    ImGui::Dummy(ImVec2(0, 0));
}

void preview_pager(float width, std::uint64_t page, std::uint64_t count, int& step) {
    // Rounded to 1/32 of a point: a width of 1100.7 gives 517.35, placed at 517.34375. A width
    // below 66 would give a negative offset, so it is held at 0.
    const float offset =
        std::round((width - 2 * kPreviewButton - kPagerGap) * 0.5f * 32.0f) / 32.0f;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, offset));
    if (widgets::previous_page_button(page > 0))
        step = -1;
    ImGui::SameLine(0, kPagerGap);
    if (widgets::next_page_button(page + 1 < count))
        step = 1;
}

void page_preview(CombineState& state, std::uint32_t max_texture_side) {
    if (!state.preview)
        return;
    // This comes before the entry and page lookups, so they read the refreshed state.
    if (!refresh_preview(state))
        return;
    const CombineEntry* entry = state.find(state.preview->entry_id);
    const std::optional<PreviewedPage> shown = previewed_page(state);
    if (entry == nullptr || !shown)
        return;
    int step = key_step();
    bool close = false;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // 86% of the work area with a lower bound: a work width of 1000 gives 860, while 300 gives 320
    // instead of 258.
    const float width = std::max(0.86f * viewport->WorkSize.x, 320.0f);
    const float box_height = std::max(0.86f * viewport->WorkSize.y - 110, 200.0f);
    // `state.preview` decides whether the popup exists: if it was closed some other way, it is
    // opened again here.
    if (!ImGui::IsPopupOpen(kPopup))
        ImGui::OpenPopup(kPopup);
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    dim_backdrop();
    const bool open = widgets::begin_popup_modal(
        kPopup, nullptr,
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    if (!open)
        return;
    const theme::Palette palette = theme::palette();
    preview_header(entry->name, shown->position, shown->taken, close, palette);
    ImGui::Dummy(ImVec2(0, 8));
    preview_content(width, box_height, *entry, shown->page, palette,
                    ImGui::GetIO().DisplayFramebufferScale.x, std::min(max_texture_side, 2048u),
                    state.thumbnails);
    ImGui::Dummy(ImVec2(0, 8));
    // A pager click overwrites the step from the keys, so one frame moves by one page at most.
    preview_pager(width, shown->position, shown->taken, step);
    if (key_pressed(ImGuiKey_Escape))
        close = true;
    if (backdrop_clicked())
        close = true;
    // ImGui closes the popup being built, so this call has to come before `end_popup`.
    if (close)
        ImGui::CloseCurrentPopup();
    widgets::end_popup();
    // Closing wins over a step in the same frame. The return is needed because the lines below
    // dereference the preview just reset.
    if (close) {
        state.preview.reset();
        return;
    }
    // Keys ignore whether the pager buttons are enabled, so the bounds are checked again here.
    // With 3 taken pages, a forward step from position 2 is dropped because 2 + 1 is not below 3.
    if (step < 0 && state.preview->position > 0)
        --state.preview->position;
    if (step > 0 && state.preview->position + 1 < shown->taken)
        ++state.preview->position;
    // `position` counts taken pages and `pages` turns it into a page of the file: with pages 0, 4,
    // 7, position 1 gives 4. It is stored even when no step was made.
    state.preview->shown_page = (*state.preview->cache->pages)[state.preview->position];
}

}  // namespace folionix::ui::combine
