/*
 * Draws the Set Page Boxes dialog and keeps its working state in one PageBoxChoices that outlives
 * the frame. The entry point at the end of the code finds the document, refills the margins when
 * the box or the page changed, then draws the panel and the buttons. The panel puts the table of
 * controls on the left and a scaled preview on the right, both working on the same choices.
 * Margins are held in points and converted just for display, so changing the unit leaves the
 * stored values alone. The controls write straight into the choices, and the outcome carries the
 * request to apply or close.
 */
#include <array>
#include <algorithm>
#include <cfloat>

#include <imgui.h>

#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "organize/page_boxes_list.hpp"
#include "settings/app_state.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The Set Page Boxes dialog: which box, its four margins in the chosen unit, the pages, and a
// small preview of the current page with the box drawn in.
namespace folionix::ui::pageboxes {

using dialogs::BoxKind;
using dialogs::BoxRange;
using dialogs::PageBoxChoices;

namespace {

// The box list in its order; the names are the PDF keys, never translated.
constexpr std::array<widgets::ChoiceItem, 5> box_items{
    {{static_cast<std::uint8_t>(BoxKind::Crop), "CropBox"},
     {static_cast<std::uint8_t>(BoxKind::Trim), "TrimBox"},
     {static_cast<std::uint8_t>(BoxKind::Bleed), "BleedBox"},
     {static_cast<std::uint8_t>(BoxKind::Art), "ArtBox"},
     {static_cast<std::uint8_t>(BoxKind::Media), "MediaBox"}}};
// Each value is an index into dialogs::box_units, and that index is what the choices store.
// Reordering this array changes the menu and nothing else.
constexpr std::array<std::uint8_t, 4> unit_order{1, 2, 0, 3};  // mm, cm, in, pt

// Searches box_items for the name, so the closed combo box and its open list can't disagree. A
// kind missing from the list reads as MediaBox.
std::string_view box_name(BoxKind kind) {
    for (const widgets::ChoiceItem& item : box_items) {
        if (item.value == static_cast<std::uint8_t>(kind))
            return item.label;
    }
    return "MediaBox";
}

// Opens a new row, fills its label cell and leaves the cursor in the control column, so the caller
// draws its control next. An empty label skips the translation lookup but still takes up the cell.
void row_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(english.empty() ? std::string_view{} : i18n::tr(english));
    ImGui::TableNextColumn();
}

}  // namespace

// Margins need no conversion here: they stay in points, and the rows multiply by the new unit's
// factor when they are next drawn.
void unit_items(std::uint8_t& unit) {
    for (const std::uint8_t u : unit_order) {
        if (widgets::selectable(std::string(dialogs::box_units[u].label).c_str(), u == unit))
            unit = u;
    }
}

// Touching the radio button or either number selects the range and stores both numbers together.
// With "All" chosen in a 12-page document the fields show 1 and 12; dragging the first to 3 gives
// the range 3 to 12 without a click on the radio button.
void range_row(PageBoxChoices& c, std::uint64_t& from, std::uint64_t& to,
               std::uint64_t page_count) {
    bool changed = widgets::radio_button(
        (std::string(i18n::tr("From")) + "##boxes_from").c_str(), c.range == BoxRange::Range);
    ImGui::SameLine();
    // DragScalar takes its limits by address and in the type of the value, hence a named 64-bit
    // constant.
    const std::uint64_t one = 1;
    ImGui::SetNextItemWidth(50);
    // The |= evaluates the call whatever changed holds; a short-circuiting || would leave the
    // field undrawn in the frame of a click.
    changed |= ImGui::DragScalar("##range_from", ImGuiDataType_U64, &from, 0.2f, &one,
                                 &page_count, "%llu", ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    widgets::type_on_click();
    ImGui::SameLine();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(50);
    changed |= ImGui::DragScalar("##range_to", ImGuiDataType_U64, &to, 0.2f, &one,
                                 &page_count, "%llu", ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    widgets::type_on_click();
    if (changed) {
        c.range = BoxRange::Range;
        c.from = from;
        c.to = to;
    }
}

void page_range_rows(PageBoxChoices& c, std::uint64_t current, std::uint64_t page_count) {
    ImGui::BeginGroup();
    if (widgets::radio_button((std::string(i18n::tr("All")) + "##boxes_all").c_str(),
                              c.range == BoxRange::All))
        c.range = BoxRange::All;
    // The current page counts from zero, so index 4 reads "Current page (5)".
    const std::string current_label = i18n::fill_placeholders(
        i18n::tr("Current page ({n})"), {{"n", std::to_string(current + 1)}});
    if (widgets::radio_button((current_label + "##boxes_current").c_str(),
                              c.range == BoxRange::Current))
        c.range = BoxRange::Current;
    // The From row's numbers are the range's own while it is the choice, else the whole document.
    std::uint64_t from = c.range == BoxRange::Range ? c.from : 1;
    std::uint64_t to = c.range == BoxRange::Range ? c.to : page_count;
    // from and to are locals of this frame: an edit survives because range_row copies it into the
    // choices.
    range_row(c, from, to, page_count);
    ImGui::EndGroup();
}

namespace {

// Fits the page's longer side to 180 units and centres it in a 200-unit square. A media box of 612
// by 792 points gets a scale of about 0.227, so it is drawn about 139 by 180, starting 30 units
// from the left and 10 from the top.
void preview(const organize::boxes::PageBoxes& boxes, const PageBoxChoices& choices,
             std::uint64_t current_page, const theme::Palette& p) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Drawing through the draw list takes no layout space, so this item reserves the square.
    ImGui::Dummy(ImVec2(200, 200));
    // The floor of 1 keeps the division below defined when the media box is empty or its corners
    // are reversed.
    const double w = std::max(boxes.media.x1 - boxes.media.x0, 1.0);
    const double h = std::max(boxes.media.y1 - boxes.media.y0, 1.0);
    const float scale = static_cast<float>(180 / std::max(w, h));
    const ImVec2 size(static_cast<float>(w) * scale, static_cast<float>(h) * scale);
    const ImVec2 min(origin.x + (200 - size.x) / 2, origin.y + (200 - size.y) / 2);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(min, max, IM_COL32_WHITE);
    list.AddRect(min, max, theme::packed(p.border), 0, 0, 1);
    const auto& m = choices.margins;
    // Margins are ordered left, bottom, right, top. Screen y grows downwards, so the top margin,
    // index 3, moves the upper edge and the bottom margin, index 1, the lower one.
    const ImVec2 box_min(min.x + static_cast<float>(m[0]) * scale,
                         min.y + static_cast<float>(m[3]) * scale);
    const ImVec2 box_max(max.x - static_cast<float>(m[2]) * scale,
                         max.y - static_cast<float>(m[1]) * scale);
    // Margins that meet or cross leave no rectangle to draw: on a page 200 points wide, 120 from
    // the left and 100 from the right would put the left edge past the right one.
    if (box_max.x > box_min.x && box_max.y > box_min.y)
        list.AddRect(box_min, box_max, theme::packed(p.accent), 0, 0, 1.5f);
    const std::string caption = i18n::fill_placeholders(
        i18n::tr("Page {label}"), {{"label", std::to_string(current_page + 1)}});
    // The caption is small, 11 points, whatever the dialog's own text size.
    constexpr float caption_points = 11;
    ImFont* font = theme::font(theme::FontFamily::Proportional, caption_points);
    // The fallback font is still measured and drawn at caption_points, so the centring holds with
    // either font.
    if (font == nullptr)
        font = ImGui::GetFont();
    const ImVec2 text = font->CalcTextSizeA(caption_points, FLT_MAX, 0, caption.c_str());
    list.AddText(font, caption_points, ImVec2(min.x + (size.x - text.x) / 2, max.y + 6),
                 theme::packed(p.text_secondary), caption.c_str());
}

}  // namespace

// The padding is pushed before the table and popped after it whether or not BeginTable succeeds,
// which keeps the style stack balanced. EndTable belongs inside the branch, because it may be
// called only after a successful BeginTable.
void page_boxes_body(PageBoxChoices& c, std::uint64_t current, std::uint64_t page_count) {
    // 12 points between the columns and 8 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    if (ImGui::BeginTable("page-boxes", 2, ImGuiTableFlags_None, ImVec2(280, 0))) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        row_label("Box");
        ImGui::SetNextItemWidth(-1);
        const bool box_open = ImGui::BeginCombo("##box", std::string(box_name(c.kind)).c_str());
        // Once BeginCombo returns true, drawing goes to the popup, so the frame is outlined only
        // while the list is closed.
        if (!box_open)
            widgets::outline_drawn_frame("ComboBox");
        if (box_open) {
            auto kind = static_cast<std::uint8_t>(c.kind);
            // The new kind no longer matches loaded_kind, so the next frame's dialog body reloads
            // the margins for that box.
            if (widgets::choice_list5(kind, box_items))
                c.kind = static_cast<BoxKind>(kind);
            ImGui::EndCombo();
        }
        row_label("Units");
        // Taken before the list is drawn: if the user picks another unit, this frame's rows keep
        // the old label and factor together and the next frame switches both. An index past the
        // end uses the last unit.
        const dialogs::BoxUnit& unit =
            dialogs::box_units[std::min<std::size_t>(c.unit, dialogs::box_units.size() - 1)];
        ImGui::SetNextItemWidth(-1);
        const bool units_open = ImGui::BeginCombo("##units", std::string(unit.label).c_str());
        if (!units_open)
            widgets::outline_drawn_frame("ComboBox");
        if (units_open) {
            unit_items(c.unit);
            ImGui::EndCombo();
        }
        const std::string format = "%.3f " + std::string(unit.label);
        // Pairs the display order with the storage order: "Top" comes first on screen but lives at
        // index 3.
        constexpr std::array<std::pair<std::string_view, std::size_t>, 4> rows{
            {{"Top", 3}, {"Bottom", 1}, {"Left", 0}, {"Right", 2}}};
        for (const auto& [label, index] : rows) {
            row_label(label);
            // With a factor of 0.5 per point, a stored 10 shows as 5, and entering 6 stores 12.
            // The limit of 10000 applies to the displayed number, so its size in points depends on
            // the unit.
            double shown = c.margins[index] * unit.per_point;
            const double low = 0;
            const double high = 10000;
            ImGui::SetNextItemWidth(-1);
            const std::string id = "##" + std::string(label);
            const bool moved = ImGui::DragScalar(id.c_str(), ImGuiDataType_Double, &shown,
                                                 unit.drag_speed, &low, &high, format.c_str(),
                                                 ImGuiSliderFlags_AlwaysClamp);
            widgets::outline_drawn_frame("Slider");
            widgets::type_on_click();
            // Written back only after an edit, so display rounding and repeated conversion can't
            // shift a margin nobody touched.
            if (moved) c.margins[index] = std::max(shown / unit.per_point, 0.0);
        }
        row_label("");
        if (widgets::button(std::string(i18n::tr("Set to zero")).c_str()))
            c.margins = {0, 0, 0, 0};
        row_label("Pages");
        page_range_rows(c, current, page_count);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// The group turns the whole table into one layout item, so SameLine can place the preview beside
// it. The preview is left out when the current page has no entry in boxes, which also guards the
// index.
void page_boxes_panel(PageBoxChoices& c, std::uint64_t current, std::uint64_t page_count,
                      std::span<const organize::boxes::PageBoxes> boxes, const theme::Palette& p) {
    ImGui::BeginGroup();
    page_boxes_body(c, current, page_count);
    ImGui::EndGroup();
    if (current < boxes.size()) {
        ImGui::SameLine(0, 16);
        preview(boxes[current], c, current, p);
    }
}

}  // namespace folionix::ui::pageboxes

namespace folionix::ui::dialogs {

// Closes at once when there is no tab, or its document is gone or not loaded. Otherwise the
// margins are refreshed before the panel is drawn, so a new page shows its own values in the same
// frame.
void page_boxes_body(PageBoxChoices& choices, const engine::Engine& engine,
                     const settings::DocumentTab* tab, settings::Units units,
                     DialogOutcome& outcome) {
    const engine::OpenDocument* doc = tab != nullptr ? engine.find(tab->document_id) : nullptr;
    if (doc == nullptr || !doc->document) {
        outcome.close = true;
        return;
    }
    const std::vector<organize::boxes::PageBoxes> boxes = engine::page_boxes(*doc);
    // At least 1, so the page fields keep a valid range from 1 upwards even without boxes.
    const std::uint64_t page_count = std::max<std::uint64_t>(boxes.size(), 1);
    const std::uint64_t current = tab->current_page;
    PageBoxChoices& c = choices;
    // A loaded_kind of 255 means nothing has been loaded yet. Without these checks every frame
    // would overwrite what the user typed; with them, typed margins last until the box or the page
    // changes.
    if ((c.loaded_kind == 255 || c.loaded_kind != static_cast<std::uint8_t>(c.kind) ||
         c.loaded_page != current) &&
        current < boxes.size()) {
        // Each opening shows the margins in the unit the preferences name; a change of box or
        // page keeps the unit the user chose meanwhile.
        if (c.loaded_kind == 255)
            c.unit = static_cast<std::uint8_t>(units);
        c.margins = box_margins(boxes[current], c.kind);
        c.loaded_page = current;
        c.loaded_kind = static_cast<std::uint8_t>(c.kind);
    }
    const theme::Palette p = theme::palette();

    dialog_title("Set Page Boxes");
    pageboxes::page_boxes_panel(c, current, page_count, boxes, p);
    gap(12);
    bool cancelled = false;
    ok_cancel_buttons(outcome.apply_page_boxes, cancelled);
    // Either button closes the dialog; apply_page_boxes stays in the outcome and tells the two
    // apart.
    if (outcome.apply_page_boxes || cancelled)
        outcome.close = true;
}

}  // namespace folionix::ui::dialogs
