/*
 * Draws three page dialogs, rotating, extracting and splitting, from choices that the caller keeps
 * between frames. Small helpers for combo boxes, number fields and table labels write or return
 * edits at once, so a later control in the same frame already sees an earlier change. Rotate and
 * Extract end in a button row that sets their flag and the close flag in the outcome. Split has no
 * buttons here: it works out its plan anew each frame and hands it over in the outcome.
 */
#include <array>
#include <algorithm>
#include <functional>

#include <imgui.h>

#include "engine/document/outline_entries.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/app_state.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/row_layouts.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The bodies of Rotate Pages, Extract pages and Split document. Each edits its choices in the
// application state and reports its confirmation in the frame's outcome.
namespace folionix::ui::dialogs {

namespace {

constexpr float extract_name_width = 240;

// The label is the English lookup key, translated when drawn; the value is what goes into the
// choices.
struct Choice {
    std::string_view label;
    std::uint64_t value;
};

// Angles count clockwise, so a counterclockwise quarter turn is stored as 270.
constexpr std::array<Choice, 3> rotate_directions{{{"Clockwise 90 degrees", 90},
                                                   {"Counterclockwise 90 degrees", 270},
                                                   {"180 degrees", 180}}};
// The position in this list is the value stored in choices.parity, so reordering the labels
// changes what a stored choice means. The orientation list below works the same way.
constexpr std::array<std::string_view, 3> parity_labels{"Even and Odd Pages", "Even Pages Only",
                                                        "Odd Pages Only"};
constexpr std::array<std::string_view, 3> orientation_labels{
    "Landscape and Portrait Pages", "Landscape Pages", "Portrait Pages"};

// ImGui hides what follows "##" but uses it in the identifier, so two items whose translations
// happen to match still stay distinct.
std::string labelled(std::string_view english) {
    return std::string(i18n::tr(english)) + "##" + std::string(english);
}

// A combo box of fixed English items shown translated; gives the index chosen this frame.
std::optional<std::size_t> combo(const char* id, std::size_t current,
                                 std::span<const std::string_view> items) {
    // Stays empty unless an item is clicked, so the caller writes nothing in a frame without a
    // choice.
    std::optional<std::size_t> chosen;
    ImGui::SetNextItemWidth(-1);
    // The list must not be empty, or size() - 1 would wrap around. An index past the end previews
    // the last item: 9 with three items shows the third, and no row is marked as selected.
    const std::string preview(i18n::tr(items[std::min(current, items.size() - 1)]));
    const bool open = ImGui::BeginCombo(id, preview.c_str());
    if (!open)
        widgets::outline_drawn_frame("ComboBox");
    if (open) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (widgets::selectable(labelled(items[i]).c_str(), i == current))
                chosen = i;
        }
        ImGui::EndCombo();
    }
    return chosen;
}

// A whole-number field clamped to [low, high].
void page_field(const char* id, std::uint64_t& value, std::uint64_t low, std::uint64_t high,
                float width) {
    ImGui::SetNextItemWidth(width);
    ImGui::DragScalar(id, ImGuiDataType_U64, &value, 0.2f, &low, &high, "%llu",
                      ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    widgets::type_on_click();
    // AlwaysClamp acts on edits, whereas this also corrects a stored value nobody touched: 40 left
    // from a longer document becomes 12 in one of 12 pages. It needs low to be no greater than
    // high, so callers pass an upper limit of at least 1.
    value = std::clamp(value, low, high);
}

// Leaves the cursor in the second column, ready for the row's control.
void label_cell(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

}  // namespace

// The radio button is drawn before the disabled block begins, so it can always be clicked, and
// choosing it enables the fields in the same frame. Disabled fields are still clamped to 1 to n by
// page_field.
void rotate_range_row(RotateOptions& choices, std::uint64_t n) {
    widgets::choice_enum(labelled("From").c_str(), choices.choice, PageChoice::Range);
    ImGui::SameLine();
    ImGui::BeginDisabled(choices.choice != PageChoice::Range);
    page_field("##from", choices.from, 1, n, 70);
    ImGui::SameLine();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    page_field("##to", choices.to, 1, n, 70);
    ImGui::SameLine();
    widgets::label(i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(n)}}));
    ImGui::EndDisabled();
}

// The three radio buttons share choices.choice, so picking one releases the others. The group
// keeps their lines together as one item in the table cell.
void rotate_pages_choice(RotateOptions& choices, std::uint64_t n) {
    ImGui::BeginGroup();
    widgets::choice_enum(labelled("All").c_str(), choices.choice, PageChoice::All);
    widgets::choice_enum(labelled("Selection").c_str(), choices.choice, PageChoice::Selection);
    rotate_range_row(choices, n);
    ImGui::EndGroup();
}

void rotate_pages_body(RotateOptions& choices, std::uint64_t n) {
    // Cell padding on both sides: 12 points between the columns, 8 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    if (ImGui::BeginTable("rotate-pages", 2)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        label_cell("Direction:");
        // Finds the list position of the stored angle: 270 gives 1. An angle not in the list shows
        // the first entry, but choices.angle changes only when the user picks one.
        std::size_t direction = 0;
        for (std::size_t i = 0; i < rotate_directions.size(); ++i) {
            if (rotate_directions[i].value == choices.angle)
                direction = i;
        }
        // combo takes plain labels, so they are copied in table order; the index it returns then
        // fits rotate_directions as well.
        std::array<std::string_view, 3> direction_labels{};
        for (std::size_t i = 0; i < 3; ++i)
            direction_labels[i] = rotate_directions[i].label;
        if (const auto chosen = combo("##direction", direction, direction_labels))
            choices.angle = rotate_directions[*chosen].value;

        label_cell("Pages:");
        rotate_pages_choice(choices, n);

        label_cell("Rotate:");
        if (const auto chosen = combo("##parity", choices.parity, parity_labels))
            choices.parity = static_cast<std::uint8_t>(*chosen);
        // The blank label lines this second filter up under the parity one, so both read as parts
        // of "Rotate:".
        label_cell("");
        if (const auto chosen = combo("##orientation", choices.orientation, orientation_labels))
            choices.orientation = static_cast<std::uint8_t>(*chosen);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void rotate_pages_dialog(RotateOptions& choices, const settings::DocumentTab* tab,
                         const PageScope& scope, DialogOutcome& outcome) {
    // Falls back to 1 without a tab or pages, because the range fields clamp between 1 and n.
    const std::uint64_t n = tab != nullptr && scope.page_count > 0
                                ? scope.page_count
                                : 1;
    dialog_title("Rotate Pages");
    rotate_pages_body(choices, n);
    // The range never runs backwards.
    choices.to = std::max(choices.to, choices.from);
    // The range was put in order just above, after the fields were drawn, so a first page of 8
    // with a last page of 5 is already 8 to 8 when a button is clicked.
    gap(12);
    rotate_pages_buttons(outcome);
}

// button_row gives the index of the clicked button, so 0 is "OK" and the order of the array
// matters. Both buttons close the dialog, and a frame without a click leaves the outcome as it
// was.
void rotate_pages_buttons(DialogOutcome& outcome) {
    const std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.rotate_pages = *clicked == 0;
        outcome.close = true;
    }
}

void extract_pages_body(ExtractChoices& choices, const settings::DocumentTab* tab,
                        const PageScope& scope, DialogOutcome& outcome) {
    const bool has_tab = tab != nullptr;
    // Without a tab the count is 0; with a tab but no selection it is 1; otherwise it is the size
    // of the selection, so five selected pages count as 5.
    const std::uint64_t count = !has_tab ? 0 : scope.selection.empty() ? 1 : scope.selection.size();
    dialog_title("Extract pages");
    widgets::label(extract_count_text(count));
    gap(4);
    extract_file_name_row(choices.name);
    widgets::checkbox(labelled("Delete pages after extracting").c_str(), &choices.delete_after);
    widgets::checkbox(labelled("Extract pages as separate files").c_str(), &choices.separate);
    gap(12);
    extract_pages_buttons(outcome);
}

void extract_file_name_row(std::string& name) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("File name"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(extract_name_width);
    widgets::input_text("##extract_name", name);
}

// Index 0 is "Extract". Cancel clears the request and closes too, while the edited name and
// checkboxes stay in the choices.
void extract_pages_buttons(DialogOutcome& outcome) {
    const std::array<RowButton, 2> buttons{RowButton{"Extract"}, RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.extract_pages = *clicked == 0;
        outcome.close = true;
    }
}

// The upper limit is raised to 1 for a page count of zero, as page_field can't clamp to a range
// from 1 to 0.
void split_pages_per_file_row(std::uint64_t& pages_per_file, std::uint64_t n) {
    widgets::label(i18n::tr("Pages per file"));
    ImGui::SameLine();
    page_field("##pages_per_file", pages_per_file, 1, std::max<std::uint64_t>(n, 1), 90);
}

void split_size_row(double& max_mb) {
    widgets::label(i18n::tr("At most"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    // The translated unit becomes part of a printf format, so a percent sign in a translation
    // would have to be doubled.
    const std::string format = "%.2f" + std::string(i18n::tr(" MB"));
    ImGui::DragScalar("##max_mb", ImGuiDataType_Double, &max_mb, 0.1f, &split_min_mb,
                      &split_max_mb, format.c_str(), ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    widgets::type_on_click();
}

// Without a tab it draws the title and leaves split_plan untouched. Otherwise the plan is computed
// twice: before the controls are drawn and again after them, so the summary and the outcome match
// the choices as they stand at the end of the frame.
void split_body(SplitChoices& choices, const engine::Engine& engine,
                const settings::DocumentTab* tab, const PageScope& scope, DialogOutcome& outcome) {
    dialog_title("Split document");
    if (tab == nullptr)
        return;
    // One page number per outline entry. The list feeds the plan, and its size gives the bookmark
    // count and decides whether that option is enabled.
    std::vector<std::uint64_t> bookmark_pages;
    for (const engine::OutlineEntry& entry : engine::outline_entries(engine, tab->document_id))
        bookmark_pages.push_back(entry.page);
    // The plan is worked out first so a selection that emptied already shows its fallback.
    SplitView view = split_view(choices, scope.page_count, scope.selection, bookmark_pages);
    // Each way of splitting is one option over the mode's byte, behind its own gate.
    const auto choice = [&choices](const std::string& label, SplitMode mode, bool enabled) {
        // The widget works on a byte, so the mode goes through a local copy that is written back
        // only when the widget reports a choice.
        auto byte = static_cast<std::uint8_t>(choices.mode);
        if (widgets::gated_choice(enabled, byte, static_cast<std::uint8_t>(mode), label))
            choices.mode = static_cast<SplitMode>(byte);
    };
    const auto option = [&choice](std::string_view english, SplitMode mode, bool enabled) {
        choice(labelled(english), mode, enabled);
    };
    // The row comes in as a function because its drawing has to happen inside both the enabled
    // group and the horizontal row. Indent and Unindent take the same 24, or later options would
    // be shifted.
    const auto indented = [](bool enabled, const std::function<void()>& row) {
        ImGui::Indent(24);
        widgets::enabled_group(enabled, [&] { widgets::horizontal_row(row); });
        ImGui::Unindent(24);
    };
    option("Number of pages", SplitMode::PagesPerFile, true);
    // The mode is read after its option was drawn, so choosing the option enables this field in
    // the same frame.
    indented(choices.mode == SplitMode::PagesPerFile,
             [&] { split_pages_per_file_row(choices.pages_per_file, scope.page_count); });
    option("File size", SplitMode::FileSize, true);
    indented(choices.mode == SplitMode::FileSize, [&] { split_size_row(choices.max_mb); });
    const std::string bookmarks = i18n::fill_placeholders(
        i18n::tr("Top-level bookmarks ({n})"), {{"n", std::to_string(bookmark_pages.size())}});
    // The visible text holds a count, so this label gets a fixed suffix of its own instead of
    // going through labelled. With no bookmarks the option reads 0 and is disabled.
    choice(bookmarks + "##bookmarks", SplitMode::Bookmarks, !bookmark_pages.empty());
    option("Before each selected page (select pages in Organize)", SplitMode::BeforeSelected,
           !scope.selection.empty());
    // The choices may have changed this frame: the summary and plan follow at once.
    view = split_view(choices, scope.page_count, scope.selection, bookmark_pages);
    gap(8);
    message(view.summary, theme::rgba(theme::palette().text_secondary));
    // The plan is moved out last, since view is not used again after the summary has been drawn.
    outcome.split_plan = std::move(view.plan);
}

}  // namespace folionix::ui::dialogs
