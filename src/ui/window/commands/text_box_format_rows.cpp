#include "ui/window/commands/text_box_format_rows.hpp"

#include <imgui.h>

#include <span>
#include <variant>

#include "i18n/lookup.hpp"
#include "settings/quick_tool.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/format_text_section.hpp"

namespace folionix::ui::pickers {

namespace {

bool selected_is_text(const canvas::TextBoxToolState& boxes,
                      std::span<const canvas::PageAddedItem> items) {
    if (!boxes.selected) return false;
    for (const canvas::PageAddedItem& entry : items)
        if (entry.index == boxes.selected->second)
            return std::holds_alternative<edit::AddedText>(entry.item);
    return false;
}

// How the Add text tool is used, in the muted colour, above the look new boxes get.
void add_text_hint() {
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_muted));
    ImGui::PushTextWrapPos(0);
    widgets::label(
        i18n::tr("Click on the page to add text; each click starts a new box, and "
                 "\u2713 finishes. Drag items to move them, drag a corner to "
                 "resize, double-click text to edit it."));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 4));
}

void section_end() {
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::Separator();
}

}  // namespace

void new_box_format_rows(const settings::QuickTool& quick_tool,
                         engine::AddedItemSpec& new_text_box_style,
                         std::vector<swatches::Rgb>& recent, const jobs::RepaintHandle& repaint) {
    if (quick_tool.kind != settings::QuickTool::Kind::AddText) return;
    add_text_hint();
    ImGui::BeginGroup();
    const auto changed = content::format_text_section(
        new_text_box_style, theme::packed(theme::palette().text_muted), true, recent, repaint);
    ImGui::EndGroup();
    section_end();
    if (changed) new_text_box_style = *changed;
}

void text_box_format_rows(DocumentTab& tab, const settings::QuickTool& quick_tool,
                          engine::AddedItemSpec& new_text_box_style,
                          std::vector<swatches::Rgb>& recent, const jobs::RepaintHandle& repaint) {
    canvas::TextBoxToolState& boxes = tab.tools.text_boxes;
    // The look for new boxes is the application's, whichever tab chose it last.
    boxes.style = new_text_box_style;
    // The selected item's page as the canvas last read it: the panel draws every frame and must
    // not read the page again each time.
    std::span<const canvas::PageAddedItem> items;
    if (boxes.selected) {
        const auto page = tab.tools.added_items.find(boxes.selected->first);
        if (page != tab.tools.added_items.end()) items = page->second;
    }
    const bool tool = quick_tool.kind == settings::QuickTool::Kind::AddText;
    const bool text_selected = selected_is_text(boxes, items);
    if (!tool && !boxes.box && !text_selected) return;
    // The hint stays while a box is typed, so the rows don't move up under the pointer at the
    // first click.
    if (tool && !text_selected) add_text_hint();

    engine::AddedItemSpec shown = canvas::shown_text_look(boxes, items);
    // The font list offers the installed faces that draw what is being typed.
    if (boxes.box) shown.text = boxes.box->text;
    ImGui::BeginGroup();
    const auto changed = content::format_text_section(
        shown, theme::packed(theme::palette().text_muted), true, recent, repaint);
    ImGui::EndGroup();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    boxes.format_area = {min.x, min.y, max.x, max.y};
    boxes.format_area_frame = ImGui::GetFrameCount();
    // The section ends as the paragraph's and the picture's do, apart from the tools below.
    section_end();
    if (!changed) return;
    auto edit = canvas::restyle_text_boxes(boxes, *changed, items);
    new_text_box_style = boxes.style;
    if (edit) canvas::replace_queued_edit(tab, std::move(*edit));
}

}  // namespace folionix::ui::pickers
