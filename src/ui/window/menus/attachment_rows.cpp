/*
 * Lists a document's attachments as rows with an icon, two lines of text and buttons. The list
 * turns each entry of the inspection report into a record and passes it to the row functions,
 * which place the text first and then centre the buttons on its measured height. A click travels
 * back as a row index and an action kind in the caller's optional, which stays untouched when
 * nothing is clicked. Page labels are cached per document and rebuilt when its report changes.
 */
#include "ui/window/menus/attachment_rows.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/files/attachments.hpp"
#include "ui/menus/popup_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/inset_frame.hpp"

namespace folionix::ui::attachments {

namespace {

// One line cut to `width` with "…"; the whole text shows on hover when it was cut.
void elided_line(const std::string& text, ImFont* font, float width, std::uint32_t colour) {
    // A null font means the current one; the pop below must follow the same test to keep ImGui's
    // font stack balanced.
    if (font != nullptr) ImGui::PushFont(font);
    // Runs after the font is pushed, so the text is cut by the widths it is drawn with.
    const widgets::MeasureText measure = [](std::string_view t) {
        return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
    };
    const std::string shown = widgets::elide_to_width(text, width, measure);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour));
    widgets::label(shown);
    ImGui::PopStyleColor();
    if (font != nullptr) ImGui::PopFont();
    // The hover test refers to the last item, so it has to come before any other item is
    // submitted.
    if (shown != text && ImGui::IsItemHovered())
        widgets::tooltip(text);
}

}  // namespace

void attachment_text(const AttachmentRecord& record, std::span<const std::string> page_labels,
                     theme::Color details) {
    // Two buttons of 28 and the spacing between them fit into the 70 kept free. It is kept also
    // when a row has one button, so all names are cut at the same width: 300 available leaves 230.
    const float width = std::max(ImGui::GetContentRegionAvail().x - buttons_room, 1.0f);
    // The group makes both lines one item, whose rectangle the row reads afterwards to find the
    // bottom of the text.
    ImGui::BeginGroup();
    elided_line(record.name, theme::font(theme::FontFamily::Medium, 13), width,
                theme::packed(theme::palette().text));
    const std::string line = menus::attachment_details(
        menus::AttachmentFacts{record.size, record.page, record.description}, page_labels);
    elided_line(line, nullptr, width, theme::packed(details));
    ImGui::EndGroup();
}

void attachment_buttons(const AttachmentRecord& record, std::uint64_t index,
                        std::optional<AttachmentAction>& slot) {
    // The button names "save" and "open" repeat in every row; the index keeps their ids apart.
    ImGui::PushID(static_cast<int>(index));
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const bool pdf = menus::attachment_opens_in_tab(record.name);
    // Kept because placing a button moves the cursor, and both buttons must share one top.
    const float top = ImGui::GetCursorPosY();
    // Laid out from the right edge: the first button is the rightmost.
    ImGui::SetCursorPos(ImVec2(right - button_side, top));
    if (icons::icon_button("save", "file-down", button_side, i18n::tr("Save attachment…")))
        slot = AttachmentAction{index, ActionKind::Save};
    if (pdf) {
        // With the right edge at 300 and a spacing of 8, saving sits at 272 and this button at 300
        // - 56 - 8 = 236, ending at 264.
        ImGui::SetCursorPos(ImVec2(right - 2 * button_side - spacing, top));
        if (icons::icon_button("open", "file-input", button_side, i18n::tr("Open in a new tab")))
            slot = AttachmentAction{index, ActionKind::OpenInNewTab};
    }
    ImGui::PopID();
}

// The result refers into the side panels' state, not to a copy: it must not be used after the
// document's entry is dropped, which a later call does once the document is closed.
const std::vector<std::string>& page_labels_of(AppCore& app, widgets::SidePanelsState& side_panels,
                                               const engine::OpenDocument& doc) {
    // Labels of closed documents go.
    std::erase_if(side_panels.attachments,
                  [&](const auto& entry) { return app.engine.find(entry.first) == nullptr; });
    widgets::AttachmentsPanelTab& panel = side_panels.attachments[doc.id];
    const auto report = doc.report_now();
    // The same report as last time means the labels still hold, so they are not rebuilt on every
    // frame.
    if (panel.read_from == report) return panel.page_labels;
    // Remembered before the test for a missing report, so that losing the report also clears the
    // old labels.
    panel.read_from = report;
    panel.page_labels.clear();
    if (!report) return panel.page_labels;
    panel.page_labels.reserve(report->pages.size());
    for (const render::inspect::PageEntry& page : report->pages)
        panel.page_labels.push_back(page.label);
    return panel.page_labels;
}

void attachments_list(AppCore& app, widgets::SidePanelsState& side_panels,
                      const engine::OpenDocument& doc, std::optional<AttachmentAction>& chosen) {
    const auto report = doc.report_now();
    // Nothing is drawn while there is no report, so the message below appears only for a report
    // that lists no attachments.
    if (!doc.document || !report) return;
    const std::vector<render::inspect::AttachmentInfo>& entries = report->attachments;
    if (entries.empty()) {
        widgets::label(i18n::tr("This document has no attachments."));
        return;
    }
    const std::vector<std::string>& labels = page_labels_of(app, side_panels, doc);
    const theme::Palette palette = theme::palette();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const render::inspect::AttachmentInfo& entry = entries[i];
        AttachmentRecord record;
        // A negative size stays unset; cast to unsigned, -1 would become an enormous number.
        if (entry.size && *entry.size >= 0) record.size = static_cast<std::uint64_t>(*entry.size);
        record.name = entry.name;
        record.description = entry.description;
        if (const auto* from =
                std::get_if<render::inspect::AttachmentOrigin::Annotation>(&entry.origin.from))
            record.page = from->page;
        // Each row keeps off the panel's sides and from its neighbours by its frame's margins.
        const widgets::InsetFrame frame(
            widgets::Insets{.left = 4, .right = 4, .top = 6, .bottom = 6});
        // `i` is the position in the report's attachment list, and it is the index a chosen action
        // carries. The frame above lives until the end of the iteration, so it encloses the whole
        // row.
        panels::attachment_row(record, i, labels, palette, chosen);
    }
}

}  // namespace folionix::ui::attachments

namespace folionix::ui::panels {

void attachment_row(const attachments::AttachmentRecord& record, std::size_t index,
                    std::span<const std::string> labels, const theme::Palette& palette,
                    std::optional<attachments::AttachmentAction>& chosen) {
    attachment_row_content(record, index, labels, palette, chosen);
}

void attachment_row_content(const attachments::AttachmentRecord& record, std::size_t index,
                            std::span<const std::string> labels, const theme::Palette& palette,
                            std::optional<attachments::AttachmentAction>& chosen) {
    ImGui::PushID(static_cast<int>(index));
    // Everything in the row is placed from this corner, since each item drawn moves the cursor.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(row.x, row.y + 4),
                      ImVec2(row.x + 18, row.y + 22), "paperclip", 16,
                      theme::packed(palette.icon));
    ImGui::SetCursorScreenPos(ImVec2(row.x + 24, row.y));
    attachments::attachment_text(record, labels, palette.text_muted);
    // Read before the buttons are drawn, because they become the last item in turn.
    const float text_bottom = ImGui::GetItemRectMax().y;
    // The buttons sit beside the text, centred on its height.
    const float side = attachments::button_side;
    // Text 40 high puts the 28 high buttons 6 down; text lower than the buttons gives 0, so they
    // never rise above the row. The x only sets where the buttons' function starts measuring to
    // the right edge.
    ImGui::SetCursorScreenPos(
        ImVec2(row.x + 24, row.y + std::max(0.0f, (text_bottom - row.y - side) / 2)));
    attachments::attachment_buttons(record, index, chosen);
    // The row ends at its lowest part; the space below it is its frame's.
    ImGui::SetCursorScreenPos(ImVec2(row.x, std::max(text_bottom, row.y + side)));
    ImGui::PopID();
}

}  // namespace folionix::ui::panels
