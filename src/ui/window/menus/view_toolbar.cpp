/*
 * Draws the rail downwards from a top row chosen so that the column sits near the bottom of the
 * region. view_toolbar looks up the document's tab, and the controls read and change that tab
 * directly; only the Page display popup can hand a command back to the host. The page field keeps
 * its text in the tab, while the zoom text being typed lives in one static value tagged with its
 * document. The heights summed in view_toolbar_top have to follow the controls drawn in
 * view_toolbar, so a row added to one needs adding to the other.
 */
#include "ui/window/menus/view_toolbar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "i18n/lookup.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/menus/view_toolbar.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::menus {

namespace {

constexpr const char* page_display_popup = "##page_display_popup";
constexpr float item_gap = 2;
constexpr float big_button = 32;
constexpr float small_button = 30;
constexpr float zoom_field_width = 40;
constexpr float page_field_width = 34;
constexpr float field_height = 22;
constexpr float count_height = 14;
constexpr float page_gap = 6;
constexpr float bottom_margin = 8;

// The zoom text typed so far, kept only while the field has the keyboard: the shown zoom must
// not overwrite what the user is typing.
struct ZoomEdit {
    // The document the text was typed for; when another document is drawn, the text is dropped
    // instead of appearing there.
    std::uint64_t document = 0;
    std::optional<std::string> text;
};

// One value serves all tabs, since only one field can hold the keyboard at a time.
ZoomEdit& zoom_edit() {
    static ZoomEdit edit;
    return edit;
}

// An item of 32 in a width of 44 starts at 6; one wider than the rail starts at 0, not off its
// left side.
void centre(float width, float item_width) {
    ImGui::SetCursorPosX(std::max((width - item_width) / 2, 0.0f));
}

// A disabled button is still drawn at its full size, so the rows below keep their places, and it
// never reports a click.
bool toolbar_button(float width, std::string_view id, std::string_view icon, float size,
                    const std::string& tooltip, bool enabled = true) {
    centre(width, size);
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = icons::icon_button(id, icon, size, tooltip);
    if (!enabled) ImGui::EndDisabled();
    return clicked && enabled;
}

std::vector<std::string> labels_of_pages(std::span<const engine::PageInfo> pages) {
    std::vector<std::string> labels;
    for (const engine::PageInfo& page : pages) labels.push_back(page.label);
    return labels;
}

void page_field(DocumentTab& tab, std::uint64_t document,
                std::span<const engine::PageInfo> pages, float width) {
    const theme::Palette p = theme::palette();
    // The request is taken and cleared in one step, so it counts for this frame only, whether or
    // not the field has the keyboard.
    const bool select_all = std::exchange(tab.select_page_input, false);
    const bool focused = ImGui::GetActiveID() == page_field_id(document);
    // Outside editing the text follows the current page on each frame. While the field is active
    // it is left alone, or typing would be overwritten.
    if (!focused) tab.page_field_text = page_field_text(tab, pages);
    if (focused && select_all) {
        // The toolkit returns null when its text state belongs to another field, so there may be
        // nothing to select.
        if (ImGuiInputTextState* typing = ImGui::GetInputTextState(page_field_id(document)))
            typing->SelectAll();
    }
    // The extra 2 points leave 1 on each side between the painted box and the input, which is why
    // the input starts at at.x + 1.
    centre(width, page_field_width + 2);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + page_field_width + 2, at.y + field_height),
                                              theme::packed(p.input_bg), 5);
    ImGui::GetWindowDrawList()->AddRect(at, ImVec2(at.x + page_field_width + 2, at.y + field_height),
                                        theme::packed(p.border), 5);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 4));
    // The input's own frame is transparent so that the rounded box painted just before shows
    // through it.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::SetCursorScreenPos(ImVec2(at.x + 1, at.y));
    ImGui::SetNextItemWidth(page_field_width);
    // A click places the cursor where it lands; "Go to page…" and a rebuilt view select the text.
    ImGui::PushOverrideID(DocumentTab::page_input_id(document));
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 12));
    const bool entered =
        widgets::input_text(page_field_label, tab.page_field_text, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopFont();
    ImGui::PopID();
    if (ImGui::IsItemHovered())
        widgets::tooltip(
            i18n::tr("Current page — type a page number or label (such as iv) and press Enter"));
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    // The labels are copied only on Enter, as a long document would make that costly on each
    // frame.
    if (entered) tab.go_to_typed_page(tab.page_field_text, labels_of_pages(pages));
    // Puts the text back to the page actually shown, so an entry that led nowhere or was abandoned
    // does not linger.
    if (entered || ImGui::IsItemDeactivated())
        tab.page_field_text = page_field_text(tab, pages);
}

void zoom_field(DocumentTab& tab, std::uint64_t document, float width) {
    ZoomEdit& edit = zoom_edit();
    if (edit.document != document) edit = ZoomEdit{document, std::nullopt};
    // Text being typed wins over the tab's zoom; with none kept, the field shows the current zoom.
    std::string text = edit.text.value_or(zoom_field_text(tab.zoom));
    centre(width, zoom_field_width);
    ImGui::SetNextItemWidth(zoom_field_width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 2));
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text_secondary)));
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 11));
    const bool entered = widgets::input_text(
        "Zoom##zoom_field", text, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
    ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Zoom — type a percentage and press Enter"));
    if (entered) {
        // Once applied, the typed text is dropped, so the next frame shows the zoom that resulted.
        apply_typed_zoom(tab, text);
        edit.text.reset();
    } else if (ImGui::IsItemActive()) {
        // Saved for the next frame, when the local string is built again.
        edit.text = text;
    } else {
        edit.text.reset();  // losing the keyboard any other way drops the typed text
    }
}

// The Page display popup, opened beside its button; a registry command chosen in it goes to
// `command`, for the host to run once the rail is drawn.
void page_display(DocumentTab& tab, float width, std::optional<std::string>& command) {
    const std::string tooltip = page_display_tooltip(tab.two_page);
    const bool clicked =
        toolbar_button(width, "page_display", tab.two_page ? "columns-2" : "file-text", big_button, tooltip);
    // Read at once, because the popup's position depends on it and later items replace the last
    // item's rectangle.
    const ImVec2 button_min = ImGui::GetItemRectMin();
    // A press outside an open popup closes it before this frame is drawn, so a click on the
    // button that had the popup open must not open it again: the button toggles.
    static bool open_last_frame = false;
    static bool press_closed_it = false;
    // The button reports its click on release, usually some frames after the press, when the popup
    // is already gone. So the press records whether the popup was open, and the release reads
    // that: open at the press means stay closed, closed at the press means open. This must come
    // before open_last_frame is updated below.
    if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        press_closed_it = open_last_frame;
    if (clicked) {
        if (!press_closed_it) ImGui::OpenPopup(page_display_popup);
        press_closed_it = false;
    }
    open_last_frame = ImGui::IsPopupOpen(page_display_popup);
    // The pivot (1, 0.5) puts the popup's right edge 6 points left of the button and its vertical
    // middle level with the button's top.
    ImGui::SetNextWindowPos(ImVec2(button_min.x - 6, button_min.y), ImGuiCond_Appearing, ImVec2(1, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(page_display_popup_min_width, 0), ImVec2(FLT_MAX, FLT_MAX));
    bool open = false;
    {
        // Lives across BeginPopup only and is gone before the rows are drawn.
        const MenuPadding padding;
        open = ImGui::BeginPopup(page_display_popup);
    }
    if (!open) return;
    const std::optional<std::string> chosen = draw_menu_rows(page_display_popup_entries(tab));
    // Has to be called between BeginPopup and EndPopup, where the current popup is this one.
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    // The tab gets the first chance at the action; only one it does not take is handed out, and
    // otherwise `command` keeps its value.
    if (chosen && !apply_page_display_action(tab, *chosen)) command = *chosen;
}

}  // namespace

float view_toolbar_top(float height) {
    // Filled from the bottom: the column's height decides where its top row starts.
    const float column = field_height + count_height + 2 * small_button + 2 * small_button +
                         page_gap + field_height + 5 * big_button + 12 * item_gap;
    // The sum comes to 368 points, so a height of 600 gives 600 - 8 - 368 = 224. At 376 or less
    // the result is 0, and the column starts at the top and may run past the bottom.
    return std::max(height - bottom_margin - column, 0.0f);
}

void view_toolbar(AppCore& app, std::size_t index, std::span<const engine::PageInfo> pages,
                  float width, float height, std::optional<std::string>& command) {
    // A stale index or a document the engine no longer holds ends the call before the tab's view
    // is asked for.
    if (index >= app.tabs.size()) return;
    const std::uint64_t document = app.tabs[index].document_id;
    if (app.engine.find(document) == nullptr) return;
    DocumentTab& tab = canvas::tab_view_for(app, index).tab;

    ImGui::SetCursorPosY(view_toolbar_top(height));
    // The vertical spacing is the same item_gap that view_toolbar_top counts between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, item_gap));

    page_field(tab, document, pages, width);
    const std::string count = std::to_string(pages.size());
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11));
    centre(width, ImGui::CalcTextSize(count.c_str()).x);
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text_secondary)));
    widgets::label(count);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (toolbar_button(width, "previous_view", "chevron-left", small_button, previous_view_tooltip(),
                       !tab.back_history.empty())) {
        tab.history_step(false);
    }
    if (toolbar_button(width, "next_view", "chevron-right", small_button, next_view_tooltip(),
                       !tab.forward_history.empty())) {
        tab.history_step(true);
    }
    if (toolbar_button(width, "previous_page", "chevron-up", small_button,
                       std::string(i18n::tr("Previous page")))) {
        tab.step_page(false);
    }
    if (toolbar_button(width, "next_page", "chevron-down", small_button,
                       std::string(i18n::tr("Next page")))) {
        tab.step_page(true);
    }
    ImGui::Dummy(ImVec2(1, page_gap - item_gap));
    zoom_field(tab, document, width);
    if (toolbar_button(width, "fit_toggle", tab.fit_mode == FitMode::FitWidth ? "maximize" : "maximize-2",
                       big_button, std::string(i18n::tr("Toggle fit page / fit width")))) {
        toggle_fit(tab);
    }
    if (toolbar_button(width, "rotate_view", "rotate-cw", big_button, rotate_tooltip())) {
        rotate_view_clockwise(tab);
    }
    page_display(tab, width, command);
    if (toolbar_button(width, "zoom_in", "zoom-in", big_button, zoom_in_tooltip())) tab.zoom_step(true);
    if (toolbar_button(width, "zoom_out", "zoom-out", big_button, zoom_out_tooltip())) tab.zoom_step(false);
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::menus
