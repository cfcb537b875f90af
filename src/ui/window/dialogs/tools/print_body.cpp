// The Print dialog: the settings column, the live preview of the sheets and the button row.
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "print/page_analysis.hpp"
#include "print/paper_sizes.hpp"
#include "print/plan_sheets.hpp"
#include "print/print_document.hpp"
#include "ui/print/prepare_print_job.hpp"
#include "ui/print/preview_wishes.hpp"
#include "ui/print/printer_label.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/option_row_controls.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tab_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/widgets/small_rows.hpp"

namespace folionix::ui::dialogs {

namespace {

using print_ui::AnnotationsChoice;
using print_ui::Binding;
using print_ui::BookletSubset;
using print_ui::kLabelPaper;
using print_ui::LengthUnit;
using print_ui::Orientation;
using print_ui::PageChoice;
using print_ui::PageOrder;
using print_ui::PageSubset;
using print_ui::PrintDialogState;
using print_ui::PrintMode;
using print_ui::SizeScaling;
using print_ui::TwoSided;

// The three sizes are pixels. print_dialog_columns fixes its table columns at 470 and 320, so
// translated text of any length wraps inside the settings column and doesn't push the preview
// aside.
constexpr float kSettingsWidth = 470;
constexpr float kPreviewWidth = 320;
// print_preview_column scales a sheet into 296 by 356, which is this 320 by 380 area less 12 on
// each side. Change the area and those two numbers together, or the margin is lost.
constexpr float kPreviewHeight = 380;
constexpr float placeholder_points = 11;
// row_label starts the control beside a label at this offset, which lines up the Printer, Copies,
// Two-sided, Paper and More options rows. A translated label wider than this would run under its
// control.
constexpr float kLabelColumn = 90;

// A shown (translated) label with an id of its own, so two entries of one text stay apart.
std::string item(std::string_view shown, std::string_view id) {
    // Dear ImGui shows the text before "##" and hashes the rest into the widget's id as well:
    // "Left" with "print-left" gives "Left##print-left", drawn as "Left".
    return fmt::format("{}##{}", shown, id);
}

// The colour is popped right after the label, so the rows drawn next keep the normal text colour.
void note(std::string_view shown) {
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_secondary));
    widgets::wrapped_label(shown);
    ImGui::PopStyleColor();
}

// The alignment lowers the text to the baseline of a framed control. SameLine leaves the cursor on
// this line, so the caller has to draw the row's control next.
void row_label(std::string_view shown) {
    ImGui::AlignTextToFramePadding();
    widgets::label(shown);
    ImGui::SameLine(kLabelColumn);
}

// A combo over an enumeration whose values are the positions of `names` (translated).
template <typename E, std::size_t N>
void enum_combo(const char* id, std::string_view name, E& field,
                const std::array<std::string_view, N>& names, float width) {
    // The value is used directly as an index, so the order of `names` must follow the enumerators:
    // with three names a value of 1 shows the second. A value past the end shows an empty box,
    // marks no row and stays as it is until a row is picked.
    const auto current = static_cast<std::size_t>(field);
    const std::string_view shown = current < N ? names[current] : std::string_view{};
    if (widgets::begin_combo(id, name, shown, width)) {
        for (std::size_t i = 0; i < N; ++i)
            if (widgets::selectable(item(names[i], fmt::format("{}-{}", id, i)).c_str(),
                                    i == current))
                field = static_cast<E>(i);
        widgets::end_combo();
    }
}

// Width and height come in points, 72 to the inch. A page of 612 by 792 reads "8.50 × 11.00 in",
// "215.9 × 279.4 mm", "21.59 × 27.94 cm" or "612.0 × 792.0 pt".
std::string unit_size(double width, double height, LengthUnit unit) {
    struct Unit {
        double factor;
        int decimals;
        std::string_view symbol;
    };
    // The rows stand in the order of the LengthUnit values, since the unit is used as the index.
    constexpr std::array<Unit, 4> kUnits{
        {{1.0 / 72, 2, "in"}, {25.4 / 72, 1, "mm"}, {2.54 / 72, 2, "cm"}, {1, 1, "pt"}}};
    // A unit value above 3 falls back to the last row, points, and so never reads past the array.
    const Unit& u = kUnits[std::min<std::size_t>(static_cast<std::size_t>(unit), 3)];
    return fmt::format("{:.{}f} \u00d7 {:.{}f} {}", width * u.factor, u.decimals, height * u.factor,
                       u.decimals, u.symbol);
}

}  // namespace
}  // namespace folionix::ui::dialogs

// The printer grid's rows and the PDF page row at the head of the settings column.
namespace folionix::ui::print_ui {
namespace {

using dialogs::item;
using dialogs::kLabelColumn;
using dialogs::note;
using dialogs::row_label;
using dialogs::unit_size;

// The rows of the printer combo box: Save as PDF first, the printers read, and while they are
// still looked for a greyed row saying so, last.
void printer_list_items(printing::State& printing) {
    // The list read on a thread may arrive while the box is open: the rows it can add come
    // below those already there (printing::keeps_printer_rows).
    printing.printer_box_open = true;
    // An empty printer name stands for Save as PDF throughout the dialog, so this row is marked
    // whenever no printer is named.
    if (widgets::selectable(item(i18n::tr("Save as PDF"), "print-save-pdf").c_str(),
                            printing.dialog.printer.empty())) {
        printing.dialog.printer.clear();
        // The flag has to be set here: while printers are still looked for the name is already
        // empty, so picking this row leaves it unchanged, and the before and after comparison in
        // printer_rows would miss the choice.
        printing.printer_chosen = true;
    }
    // The label is for reading only. The id, the mark and the stored choice use the printer's own
    // name, so two printers with the same label remain separate rows.
    for (const Printer& printer : printing.printers) {
        const std::string name = print_ui::printer_label(printer.name);
        const std::string shown = printer.is_default
                                      ? i18n::fill_placeholders(i18n::tr("{name} (default)"),
                                                                {{"name", name}})
                                      : name;
        if (widgets::selectable(fmt::format("{}##printer-{}", shown, printer.name).c_str(),
                                printing.dialog.printer == printer.name))
            printing.dialog.printer = printer.name;
    }
    // The row is drawn disabled and its result is ignored, so it can't become a choice.
    if (printing.printers_loading) {
        ImGui::BeginDisabled();
        widgets::selectable(item(i18n::tr("Looking for printers…"), "print-looking").c_str());
        ImGui::EndDisabled();
    }
}

void printer_combo(printing::State& printing) {
    PrintDialogState& state = printing.dialog;
    // Once the person has picked Save as PDF, the closed box says so even if the list is still
    // loading. Without the printer_chosen test it would go on showing the looking text over a
    // choice already made.
    const bool looking = printing.printers_loading && !printing.printer_chosen;
    // A named printer comes first, then the looking text, and Save as PDF is what remains when
    // neither applies.
    const std::string closed = !printing.dialog.printer.empty() ? printing.dialog.printer
                               : looking ? std::string(i18n::tr("Looking for printers…"))
                                         : std::string(i18n::tr("Save as PDF"));
    if (widgets::begin_combo("##print-printer", "Printer", closed, 260)) {
        printer_list_items(printing);
        widgets::end_combo();
    }
    ImGui::SameLine();
    // With Save as PDF there is no driver to ask, so the button is greyed while the name is empty.
    if (widgets::button(item(i18n::tr("Properties…"), "print-properties").c_str(),
                        !printing.dialog.printer.empty())) {
        // The old error goes before the new request is made, so a message from an earlier attempt
        // doesn't stand beside this one. The click itself just notes the printer's name in
        // preferences_asked.
        state.preferences_error.reset();
        printing.preferences_asked = printing.dialog.printer;
    }
    // Dear ImGui reports a disabled item as not hovered unless this flag is given, and the
    // explanation should also show over the greyed button.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(
            std::string(i18n::tr("Opens the printer driver's preferences. They are saved for "
                                 "every print from this computer; the copies, two-sided, "
                                 "grayscale and paper chosen here still apply."))
                .c_str());
}

void copies_controls(PrintDialogState& state) {
    // The drag control works on 64 bits, so the count is widened into a local and written back
    // only when the control reports a change. The limits 1 to 999 fit the 32-bit field.
    std::uint64_t copies = state.copies;
    ImGui::SetNextItemWidth(70);
    if (widgets::drag_u64("##print-copies", "Copies", copies, 1, 999))
        state.copies = static_cast<std::uint32_t>(copies);
    ImGui::SameLine();
    widgets::checkbox(item(i18n::tr("Collate"), "print-collate").c_str(), &state.collate);
    ImGui::SameLine();
    widgets::checkbox(item(i18n::tr("Print in grayscale"), "print-grey").c_str(), &state.grayscale);
}

// The paper sizes, `shown` marked.
void paper_items(PrintDialogState& state, std::size_t shown) {
    // What is stored is the position in PAPER_SIZES, so the table's order is part of the meaning
    // of state.paper, and the table has to stay small enough for a uint8_t index.
    for (std::size_t i = 0; i < print::PAPER_SIZES.size(); ++i)
        if (widgets::selectable(
                item(i18n::tr(print::PAPER_SIZES[i].name), fmt::format("paper-{}", i)).c_str(),
                i == shown))
            state.paper = static_cast<std::uint8_t>(i);
}

// Printer (and, when none was found, the note saying so), Copies, Two-sided and Paper.
void printer_rows(printing::State& printing) {
    PrintDialogState& state = printing.dialog;
    // This must be a copy, because printer_combo changes the same string in place.
    const std::string before_printer = printing.dialog.printer;
    row_label(i18n::tr("Printer:"));
    printer_combo(printing);
    // A different name counts as a deliberate choice, which ends the looking state in
    // printer_combo and print_buttons. The error belonged to the printer just left.
    if (printing.dialog.printer != before_printer) {
        printing.printer_chosen = true;
        state.preferences_error.reset();
    }
    // The note waits until the search has ended. An empty list while it is still running doesn't
    // yet mean that there are no printers.
    if (!printing.printers_loading && printing.printers.empty()) {
        // The cursor moves in by the label column, so the note stands under the printer box and
        // not under its label.
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kLabelColumn);
        note(
            i18n::tr("No printers were found. Check that the printer is installed and the print "
                     "spooler is running, then open Print again."));
    }

    row_label(i18n::tr("Copies:"));
    copies_controls(state);

    row_label(i18n::tr("Two-sided:"));
    // two_sided_combo works on a plain number, so the enumeration goes out and comes back through
    // a local, and is written when the combo reports a change.
    auto sides = static_cast<std::uint8_t>(state.two_sided);
    if (widgets::two_sided_combo(sides))
        state.two_sided = static_cast<TwoSided>(sides);

    row_label(i18n::tr("Paper:"));
    const std::uint8_t before = state.paper;
    // An index past the table shows the first paper, so the name lookup stays in range.
    // state.paper itself is not corrected by this; it changes when a row is picked.
    const std::size_t shown = state.paper < print::PAPER_SIZES.size() ? state.paper : 0;
    if (widgets::begin_combo("##print-paper", "Paper", i18n::tr(print::PAPER_SIZES[shown].name),
                             260)) {
        paper_items(state, shown);
        widgets::end_combo();
    }
    // The switch to Label mode happens at the moment the label paper is picked. Testing the paper
    // alone would force Label mode again in each frame, and with that paper kept no other tab
    // could be chosen. mode_tabs makes the link in the other direction.
    if (state.paper == kLabelPaper && before != kLabelPaper) {
        state.mode = PrintMode::Label;
        state.sheet = 0;
    }
}

void pdf_page_row(PrintDialogState& state, const std::vector<folionix::pages::DisplaySize>& sizes) {
    // Without a valid current page, as in a document with no pages, there is no size to show and
    // the row is left out.
    if (state.current_page >= sizes.size())
        return;
    const auto [width, height] = sizes[state.current_page];
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::fill_placeholders(i18n::tr("PDF page: {size}"),
                                           {{"size", unit_size(width, height, state.unit)}}));
    ImGui::SameLine();
    // The lookup gives an index into the paper sizes, or nothing when no listed paper fits the
    // page. In that case the button is drawn greyed.
    const auto match = print::paper_for_size(width, height);
    if (widgets::button(item(i18n::tr("Match page at 100%"), "print-match").c_str(),
                        match.has_value()) &&
        match) {
        // Several settings have to change together: the right paper alone would still scale the
        // page under Fit, or tile it in Poster mode. The preview goes back to the first sheet, as
        // the old sheet number belonged to another layout.
        state.paper = static_cast<std::uint8_t>(*match);
        state.mode = PrintMode::Size;
        state.scaling = SizeScaling::ActualSize;
        state.orientation = Orientation::Auto;
        state.sheet = 0;
    }
}

}  // namespace
}  // namespace folionix::ui::print_ui

// The rows of the print dialog's Pages to Print and Advanced sections.
namespace folionix::ui::print_ui {

using dialogs::item;

// The radios share one `choice`, so picking one releases the others. pages_rows can add a further
// radio, Selected pages, on the same field.
void page_choice_row(PageChoice& choice, std::string& range, std::uint64_t page_count) {
    widgets::choice_enum(item(i18n::tr("All"), "print-all").c_str(), choice, PageChoice::All);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Current page"), "print-current").c_str(), choice,
                         PageChoice::CurrentPage);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Pages"), "print-pages").c_str(), choice,
                         PageChoice::Pages);
    ImGui::SameLine();
    // The range is typed only once Pages is chosen (its radio is the field's label), so what
    // the field holds is always what Pages prints and never sits beside another choice. A
    // click into the greyed field says the person wants to type a range: it chooses Pages and
    // the field takes the keys from the next frame on, when it is no longer greyed.
    ImGuiStorage& memory = *ImGui::GetStateStorage();
    // The flag lives in the window's state storage because it has to last from the frame of the
    // click to the next one. A local would be gone by then.
    const ImGuiID focus_asked = ImGui::GetID("##print-range-focus");
    // SetKeyboardFocusHere aims at the next widget drawn, so no other widget may come between this
    // line and the text field.
    if (choice == PageChoice::Pages && memory.GetBool(focus_asked)) ImGui::SetKeyboardFocusHere();
    // The flag is cleared before the click test below can set it. A click in frame 1 sets it,
    // frame 2 gives the focus and clears it, and from frame 3 on the focus is left alone;
    // otherwise the field would seize the keyboard in each frame.
    memory.SetBool(focus_asked, false);
    ImGui::BeginDisabled(choice != PageChoice::Pages);
    widgets::text_field("##print-range", "Pages range", range, 110);
    ImGui::EndDisabled();
    // A disabled field reports no clicks of its own, so the click is put together from the hover
    // test, with disabled items allowed, and the raw mouse button. Both hover and rectangle calls
    // refer to the last item, so this must directly follow the field.
    if (choice != PageChoice::Pages && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) &&
        ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        choice = PageChoice::Pages;
        memory.SetBool(focus_asked, true);
    }
    if (range.empty()) {
        // The field's hint: the whole document as a range.
        const ImVec2 at = ImGui::GetItemRectMin();
        // The hint is painted over the field and never enters `range`, which stays empty. The
        // frame padding puts it where typed text would begin; a document of 12 pages shows "1-12".
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + ImGui::GetStyle().FramePadding.x,
                                                   at.y + ImGui::GetStyle().FramePadding.y),
                                            theme::packed(theme::palette().text_muted),
                                            fmt::format("1-{}", page_count).c_str());
    }
}

void page_subset_row(PageSubset& subset, bool& reverse) {
    dialogs::row_label(i18n::tr("More options:"));
    // The order follows the values of PageSubset, as enum_combo requires.
    const std::array<std::string_view, 3> kSubsets{
        i18n::tr("All pages in range"), i18n::tr("Odd pages only"), i18n::tr("Even pages only")};
    dialogs::enum_combo("##print-subset", "More options", subset, kSubsets, 150);
    ImGui::SameLine();
    widgets::checkbox(item(i18n::tr("Reverse pages"), "print-reverse").c_str(), &reverse);
}

void print_as_image_row(bool& print_as_image, double& image_dpi) {
    widgets::checkbox(item(i18n::tr("Print as image"), "print-as-image").c_str(),
                      &print_as_image);
    ImGui::SameLine();
    // The checkbox is drawn first, so ticking it frees the resolution in the same frame. Unticking
    // greys the resolution but keeps its value.
    ImGui::BeginDisabled(!print_as_image);
    ImGui::AlignTextToFramePadding();
    widgets::print_resolution_row(image_dpi);
    ImGui::EndDisabled();
}

// "‹", "Sheet {s} of {n}" (or "No sheets") and "›", stepping through the preview's sheets.
void sheet_pager(std::uint64_t& sheet, std::size_t count) {
    // `sheet` counts from 0 and is unsigned, so the button has to be off at 0, where a step back
    // would wrap to a huge number. A step back is made before the label is drawn, so the label
    // already shows the new sheet.
    if (widgets::button("\u2039##print-previous-sheet", sheet > 0))
        --sheet;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(i18n::tr("Previous sheet"));
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    // The shown number is one higher than the index: index 0 of 3 sheets reads "Sheet 1 of 3".
    widgets::label(count == 0 ? std::string(i18n::tr("No sheets"))
                              : i18n::fill_placeholders(i18n::tr("Sheet {s} of {n}"),
                                                        {{"s", fmt::format("{}", sheet + 1)},
                                                         {"n", fmt::format("{}", count)}}));
    ImGui::SameLine();
    // Written as sheet + 1 < count because count - 1 would wrap when there are no sheets. With 3
    // sheets the button works at index 0 and 1 and is greyed at 2.
    if (widgets::button("\u203a##print-next-sheet", sheet + 1 < count))
        ++sheet;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(i18n::tr("Next sheet"));
}

void advanced_body(bool& print_as_image, double& image_dpi) {
    print_as_image_row(print_as_image, image_dpi);
    dialogs::note(
        i18n::tr("Use it when a printer skips text, shading or transparency. The print is no "
                 "longer searchable text; with Print in grayscale, the pictures are grey."));
}

}  // namespace folionix::ui::print_ui

namespace folionix::ui::dialogs {
namespace {

void pages_rows(PrintDialogState& state, std::uint64_t page_count) {
    print_ui::page_choice_row(state.page_choice, state.page_range, page_count);
    // The radio appears only when pages are selected, and its label carries their number, as in
    // "Selected pages (3)".
    if (!state.selected_pages.empty()) {
        const std::string label = fmt::format("{} ({})##print-selected", i18n::tr("Selected pages"),
                                              state.selected_pages.size());
        widgets::choice_enum(label.c_str(), state.page_choice, PageChoice::SelectedPages);
    }
    print_ui::page_subset_row(state.subset, state.reverse);
}

bool percent_field(const char* id, std::string_view name, double& value, float min, float max,
                   const char* format) {
    // The control works on a float. The double is written back only after a change, so merely
    // drawing the row can't round a stored value to float precision.
    float shown = static_cast<float>(value);
    ImGui::SetNextItemWidth(90);
    // Despite the function's name, the unit is whatever `format` says: poster_rows also uses it
    // for the overlap in points. In such a format "%%" prints one percent sign.
    const bool changed = widgets::drag_float(id, name, shown, 1.0f, min, max, format);
    if (changed)
        value = shown;
    return changed;
}

}  // namespace
}  // namespace folionix::ui::dialogs

// The rows of the print dialog's Page Sizing & Handling section.
namespace folionix::ui::print_ui {

using dialogs::enum_combo;
using dialogs::item;
using dialogs::note;
using dialogs::percent_field;

void mode_tabs(PrintMode& mode, std::uint8_t& paper, std::uint64_t& sheet) {
    // The tabs stand in the order of the PrintMode values, because the position is compared with
    // the mode and cast back to it.
    const std::array<std::string_view, 5> kModes{i18n::tr("Size"), i18n::tr("Poster"),
                                                 i18n::tr("Multiple"), i18n::tr("Booklet"),
                                                 i18n::tr("Label")};
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0, 0);
        const bool chosen = static_cast<std::size_t>(mode) == i;
        if (widgets::tab_button(fmt::format("print-mode-{}", i), kModes[i], chosen)) {
            mode = static_cast<PrintMode>(i);
            // Another mode lays the pages out on other sheets, so the old sheet number no longer
            // means the same thing.
            sheet = 0;
            // Entering Label mode also selects its paper. Leaving it through another tab doesn't
            // touch the paper, which stays as it is until it is picked anew.
            if (mode == PrintMode::Label)
                paper = kLabelPaper;
        }
    }
}

// These three radios and the Custom scale radio in custom_scale_row set the same field, so the
// four exclude one another although they stand on two lines.
void size_scaling_radios(PrintDialogState& state) {
    widgets::choice_enum(item(i18n::tr("Fit"), "print-fit").c_str(), state.scaling,
                         SizeScaling::Fit);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Actual size"), "print-actual").c_str(), state.scaling,
                         SizeScaling::ActualSize);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Shrink oversized pages"), "print-shrink").c_str(),
                         state.scaling, SizeScaling::ShrinkOversized);
}

void custom_scale_row(PrintDialogState& state) {
    widgets::choice_enum(item(i18n::tr("Custom scale:"), "print-custom").c_str(), state.scaling,
                         SizeScaling::Custom);
    ImGui::SameLine();
    // The test comes after the radio, so choosing Custom opens the field in the same frame. The
    // number typed earlier is kept while another scaling is chosen.
    ImGui::BeginDisabled(state.scaling != SizeScaling::Custom);
    percent_field("##print-custom-scale", "Custom scale", state.custom_scale, 1, 1000, "%.0f %%");
    ImGui::EndDisabled();
}

void poster_rows(double& tile_scale, double& overlap, bool& cut_marks) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Tile scale:"));
    ImGui::SameLine();
    percent_field("##print-tile-scale", "Tile scale", tile_scale, 10, 1000, "%.0f %%");
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Overlap:"));
    ImGui::SameLine();
    // The overlap is in points: the limit of 144 is 2 inches.
    percent_field("##print-overlap", "Overlap", overlap, 0, 144, "%.0f pt");
    ImGui::SameLine();
    widgets::checkbox(item(i18n::tr("Cut marks"), "print-cut-marks").c_str(), &cut_marks);
}

void multiple_rows(std::uint32_t& pages_per_sheet, PageOrder& page_order) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Pages per sheet:"));
    ImGui::SameLine();
    constexpr std::array<std::uint32_t, 5> kCounts{2, 4, 6, 9, 16};
    // A stored count outside the five shows an empty box with no row marked, and is kept until the
    // person picks one.
    const bool listed = std::ranges::find(kCounts, pages_per_sheet) != kCounts.end();
    if (widgets::begin_combo("##print-per-sheet", "Pages per sheet",
                             listed ? fmt::format("{}", pages_per_sheet) : "", 60)) {
        // The count itself is stored, not its position, which is why enum_combo doesn't fit here:
        // picking the third row stores 6, not 2.
        for (const std::uint32_t count : kCounts)
            if (widgets::selectable(fmt::format("{}##per-sheet-{}", count, count).c_str(),
                                    count == pages_per_sheet))
                pages_per_sheet = count;
        widgets::end_combo();
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Page order:"));
    ImGui::SameLine();
    // The names follow the PageOrder values. mode_rows adds a note when the order is CutAndStack,
    // so a change to the order of that enumeration has to be made here too.
    const std::array<std::string_view, 5> kOrders{
        i18n::tr("Horizontal"), i18n::tr("Horizontal reversed"), i18n::tr("Vertical"),
        i18n::tr("Vertical reversed"), i18n::tr("Cut and stack")};
    enum_combo("##print-order", "Page order", page_order, kOrders, 150);
}

void multiple_checks(bool& page_border, bool& auto_rotate) {
    widgets::checkbox(item(i18n::tr("Print page border"), "print-border").c_str(), &page_border);
    ImGui::SameLine();
    widgets::checkbox(item(i18n::tr("Auto-rotate pages"), "print-auto-rotate").c_str(),
                      &auto_rotate);
}

void booklet_rows(BookletSubset& booklet_subset, Binding& binding) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Booklet subset:"));
    ImGui::SameLine();
    const std::array<std::string_view, 3> kSubsets{
        i18n::tr("Both sides"), i18n::tr("Front side only"), i18n::tr("Back side only")};
    enum_combo("##print-booklet", "Booklet subset", booklet_subset, kSubsets, 130);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Binding:"));
    ImGui::SameLine();
    // Position 0 is Left and 1 is Right, to agree with the Binding values.
    const std::array<std::string_view, 2> kBindings{i18n::tr("Left"), i18n::tr("Right")};
    enum_combo("##print-binding", "Binding", binding, kBindings, 80);
}

void orientation_row(Orientation& orientation) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Orientation:"));
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Auto portrait/landscape"), "print-auto").c_str(),
                         orientation, Orientation::Auto);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Portrait"), "print-portrait").c_str(), orientation,
                         Orientation::Portrait);
    ImGui::SameLine();
    widgets::choice_enum(item(i18n::tr("Landscape"), "print-landscape").c_str(), orientation,
                         Orientation::Landscape);
}

void print_buttons(const printing::State& printing, const dialogs::PrintPreview& preview,
                   bool& primary, bool& cancel) {
    const bool has_printer = !printing.dialog.printer.empty();
    // While the list is loading and nothing has been picked, a default printer may still arrive.
    // The main button then reads "Print" but is greyed, so a quick click can't turn into saving a
    // PDF.
    const bool waiting = !has_printer && printing.printers_loading && !printing.printer_chosen;
    // With the list loaded and no printer named, the same button reads "Save as PDF". When Save as
    // PDF is picked during the search, printer_chosen ends the waiting and the button takes that
    // text at once.
    const std::string_view shown =
        has_printer || waiting ? i18n::tr("Print") : i18n::tr("Save as PDF");
    // A preview with an error or without sheets leaves nothing to print, so the main button is
    // off. Cancel doesn't depend on this.
    const bool ready = preview.error.empty() && !preview.sheets.empty() && !waiting;
    const dialogs::RowButton buttons[] = {{"Print", std::string(shown), ready}, {"Cancel"}};
    // The clicked index follows the order of `buttons`. Without a click neither flag is written,
    // so the caller has to set both to false beforehand.
    if (const auto clicked = dialogs::button_row(buttons)) {
        primary = *clicked == 0;
        cancel = *clicked == 1;
    }
}

}  // namespace folionix::ui::print_ui

namespace folionix::ui::dialogs {
namespace {

void mode_rows(PrintDialogState& state) {
    // The tabs come before the switch, so a click on one draws the new mode's rows in the same
    // frame.
    print_ui::mode_tabs(state.mode, state.paper, state.sheet);
    gap(4);
    switch (state.mode) {
        case PrintMode::Size:
            print_ui::size_scaling_radios(state);
            print_ui::custom_scale_row(state);
            break;
        case PrintMode::Poster:
            print_ui::poster_rows(state.tile_scale, state.overlap, state.cut_marks);
            break;
        case PrintMode::Multiple:
            print_ui::multiple_rows(state.pages_per_sheet, state.page_order);
            print_ui::multiple_checks(state.page_border, state.auto_rotate);
            // This order needs handling by hand after printing, so the instructions appear just
            // while it is chosen.
            if (state.page_order == PageOrder::CutAndStack)
                note(
                    i18n::tr("Print single-sided. Keep the sheets in order, cut at the marks, "
                             "then stack the piles left to right, top to bottom."));
            break;
        case PrintMode::Booklet:
            print_ui::booklet_rows(state.booklet_subset, state.binding);
            break;
        case PrintMode::Label:
            widgets::checkbox(
                item(i18n::tr("Turn upside down (180°)"), "print-upside-down").c_str(),
                &state.label_upside_down);
            note(
                i18n::tr("Cuts each page to its printed area, turns it upright and fits it to "
                         "the sheet without stretching. One label per sheet."));
            break;
    }
    gap(6);
    // The orientation stands outside the switch because it is offered in each of the modes.
    print_ui::orientation_row(state.orientation);
}

void comments_and_advanced(PrintDialogState& state) {
    const std::array<std::string_view, 4> kChoices{
        i18n::tr("Document"), i18n::tr("Document and markups"), i18n::tr("Document and stamps"),
        i18n::tr("Form fields only")};
    enum_combo("##print-annotations", "Comments & Forms", state.annotations, kChoices, 220);
    gap(6);
    // Applies to the next header drawn. The section starts open if the pages are already printed
    // as images, so the active setting isn't hidden; because of the Once condition the person's
    // later clicks on the header are not overruled.
    ImGui::SetNextItemOpen(state.print_as_image, ImGuiCond_Once);
    // The header reads like the dialog's other section headings: semibold 10.5, muted.
    ImFont* heading_font = theme::font(theme::FontFamily::Semibold, widgets::section_heading_points);
    // The font may be missing; then the current one is used. The pop below makes the same test, so
    // pushes and pops stay paired.
    if (heading_font != nullptr)
        ImGui::PushFont(heading_font);
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text_muted)));
    const bool open = widgets::collapsing_header(
        fmt::format("{}##print-advanced", i18n::tr_upper("Advanced")).c_str());
    // Colour and font are taken off before the early return. A closed header would otherwise leave
    // them on the stacks, and the body would be drawn in the heading's style.
    ImGui::PopStyleColor();
    if (heading_font != nullptr)
        ImGui::PopFont();
    if (!open)
        return;
    print_ui::advanced_body(state.print_as_image, state.image_dpi);
}

}  // namespace
}  // namespace folionix::ui::dialogs

// The dialog's two columns: the settings and, beside them, the preview of the job.
namespace folionix::ui::print_ui {
namespace {

using dialogs::comments_and_advanced;
using dialogs::gap;
using dialogs::kPreviewHeight;
using dialogs::kPreviewWidth;
using dialogs::kSettingsWidth;
using dialogs::mode_rows;
using dialogs::note;
using dialogs::pages_rows;
using dialogs::placeholder_points;
using dialogs::print_preview;
using dialogs::PrintDocumentFacts;
using dialogs::PrintPreview;
using dialogs::printer_settings_groups;

void print_settings_column(printing::State& printing,
                           const std::vector<folionix::pages::DisplaySize>& sizes) {
    PrintDialogState& state = printing.dialog;
    // The printer rows have to come first, since the notes below read the printer they may have
    // just changed.
    printer_rows(printing);
    // The notes tell of the printer chosen above; they come under its whole grid.
    const auto two_sided = std::ranges::find_if(
        printing.printers, [&](const Printer& p) { return p.name == printing.dialog.printer; });
    // Save as PDF, or a name that isn't in the list, finds no entry and gets no note.
    if (two_sided != printing.printers.end() && !two_sided->takes_two_sided)
        note(
            i18n::tr("This printer's driver doesn't take two-sided settings from other "
                     "programs, so its own setting applies. Change it in Properties…"));
    // The printer also changes outside the row (the default one, chosen once the list
    // arrives at an opening): the reason goes with the printer it was given for.
    if (state.preferences_error && state.preferences_printer != printing.dialog.printer)
        state.preferences_error.reset();
    if (state.preferences_error)
        note(i18n::fill_placeholders(i18n::tr("Couldn't open the printer's preferences: {e}"),
                                     {{"e", *state.preferences_error}}));
    // This row stands below the Paper row and above the mode rows. After a click on Match page the
    // mode rows and the preview show the result in the same frame, and the paper box from the next
    // one.
    pdf_page_row(state, sizes);
    gap(6);
    widgets::section_heading("Pages to Print");
    // There is one size per page, so the number of sizes serves as the page count.
    pages_rows(state, sizes.size());
    gap(6);
    widgets::section_heading("Page Sizing & Handling");
    mode_rows(state);
    gap(6);
    widgets::section_heading("Comments & Forms");
    comments_and_advanced(state);
    // The chosen printer's own settings arrive from the print server a moment after the choice,
    // and another printer has other rows: last in the column, their coming and going moves
    // none of the rows above, so a click aimed at a page choice just after a printer change
    // still lands on it.
    printer_settings_groups(printing);
}

// Sheet coordinates have y going up from the bottom left corner, the screen has it going down,
// hence the minus. With the origin at (100, 500) and a scale of 0.5, the point (72, 144) lands on
// (136, 428).
ImVec2 on_screen(const ImVec2& origin, float scale, double x, double y) {
    return ImVec2(origin.x + static_cast<float>(x) * scale,
                  origin.y - static_cast<float>(y) * scale);
}

// A page's picture for the preview, when the tab has drawn it; asking also orders it.
using PageImages = std::function<std::optional<ImTextureID>(std::uint64_t)>;

void print_preview_column(PrintDialogState& state, const PrintPreview& preview,
                          std::span<const folionix::pages::DisplaySize> sizes,
                          const PageImages& images) {
    const theme::Palette palette = theme::palette();
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 area = ImGui::GetCursorScreenPos();
    const ImVec2 area_end(area.x + kPreviewWidth, area.y + kPreviewHeight);
    // A faint fill, so the white sheet stands out from the column around it.
    list.AddRectFilled(area, area_end, theme::packed(palette.hover_bg), 6);
    // Painting on the draw list doesn't move the layout cursor. The dummy item claims the area, so
    // the pager comes below it and not on top of it.
    ImGui::Dummy(ImVec2(kPreviewWidth, kPreviewHeight));
    if (!preview.error.empty()) {
        ImGui::SetCursorScreenPos(ImVec2(area.x + 16, area.y + 16));
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.text_secondary));
        // The wrap position is counted from the window's left edge while area_end is a screen
        // position, so the window's x is taken off.
        ImGui::PushTextWrapPos(area_end.x - 16 - ImGui::GetWindowPos().x);
        // The message goes in as an argument, so a percent sign in it isn't read as a format.
        ImGui::TextWrapped("%s", preview.error.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        // Puts the cursor back where the dummy item had left it, so the pager keeps its place
        // whether or not there is an error.
        ImGui::SetCursorScreenPos(ImVec2(area.x, area_end.y + ImGui::GetStyle().ItemSpacing.y));
    } else if (state.sheet < preview.sheets.size()) {
        const print::Sheet& sheet = preview.sheets[state.sheet];
        // The smaller ratio makes the whole sheet fit. For 612 by 792, 296/612 is 0.484 and
        // 356/792 is 0.449, so 0.449 is used and the sheet is drawn about 275 by 356, with 22 free
        // at the sides and 12 above and below.
        const float scale = static_cast<float>(std::min(296 / sheet.width, 356 / sheet.height));
        const float w = static_cast<float>(sheet.width) * scale;
        const float h = static_cast<float>(sheet.height) * scale;
        const ImVec2 top_left(area.x + (kPreviewWidth - w) / 2, area.y + (kPreviewHeight - h) / 2);
        // The matrices, frames and marks count from the sheet's bottom left corner, so this is the
        // origin given to on_screen, not the top left one.
        const ImVec2 bottom_left(top_left.x, top_left.y + h);
        list.AddRectFilled(top_left, ImVec2(top_left.x + w, top_left.y + h), IM_COL32_WHITE);
        list.AddRect(top_left, ImVec2(top_left.x + w, top_left.y + h),
                     theme::packed(palette.border), 0, 0, 1);
        // Parts of a page that reach past the paper are cut at its edge. The clip also covers the
        // frames and marks and has to be popped after them.
        list.PushClipRect(top_left, ImVec2(top_left.x + w, top_left.y + h), true);
        for (const print::Placement& placed : sheet.placements) {
            const print::PlacementMatrix& m = placed.matrix;
            // The corners go round the rectangle in page coordinates. The quad and the picture
            // coordinates below use the same index, so a corner keeps its partner even when the
            // matrix turns the page.
            const std::array<std::pair<double, double>, 4> corners{
                {{placed.clip.x0, placed.clip.y0},
                 {placed.clip.x1, placed.clip.y0},
                 {placed.clip.x1, placed.clip.y1},
                 {placed.clip.x0, placed.clip.y1}}};
            std::array<ImVec2, 4> quad;
            ImVec2 centre(0, 0);
            for (std::size_t i = 0; i < 4; ++i) {
                const auto [x, y] = corners[i];
                // The matrix takes a page point to the sheet. With a and d at 0.5, b and c at 0, e
                // at 10 and f at 20, the point (100, 200) goes to (60, 120); on_screen then scales
                // and flips it.
                quad[i] =
                    on_screen(bottom_left, scale, m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f);
                // A quarter of each corner adds up to the centre, which also holds for a turned
                // page. The page number is placed there.
                centre.x += quad[i].x / 4;
                centre.y += quad[i].y / 4;
            }
            // `images` is empty when no tab is shown, and calling an empty std::function throws.
            // The range test comes first too, so a picture exists only for a page that has an
            // entry in `sizes`, which the next test relies on.
            const std::optional<ImTextureID> picture =
                images && placed.page < sizes.size() ? images(placed.page) : std::nullopt;
            // Width and height are divisors for the picture coordinates, so a page with a zero
            // size gets the numbered box.
            if (picture && sizes[placed.page].width > 0 && sizes[placed.page].height > 0) {
                // The picture's corner for each corner of the placed part of the page.
                const folionix::pages::DisplaySize page = sizes[placed.page];
                // Picture coordinates run from 0 to 1 with v going down, while the page's y goes
                // up, hence 1 minus. On a page of 600 by 800 the corner (0, 800) becomes (0, 0)
                // and the point (300, 200) becomes (0.5, 0.75).
                std::array<ImVec2, 4> uv;
                for (std::size_t i = 0; i < 4; ++i)
                    uv[i] = ImVec2(static_cast<float>(corners[i].first / page.width),
                                   static_cast<float>(1 - corners[i].second / page.height));
                // Dimmed in grayscale, also while a colour picture stands in for the grey one.
                const ImU32 tint =
                    state.grayscale ? IM_COL32(235, 235, 235, 255) : IM_COL32_WHITE;
                list.AddImageQuad(*picture, quad[0], quad[1], quad[2], quad[3], uv[0], uv[1],
                                  uv[2], uv[3], tint);
                continue;
            }
            // Without a picture yet, the placed part is shown as a grey box with its page number,
            // counted from 1, so the layout can be read at once.
            list.AddQuadFilled(quad[0], quad[1], quad[2], quad[3], IM_COL32(245, 245, 245, 255));
            list.AddQuad(quad[0], quad[1], quad[2], quad[3], IM_COL32(180, 180, 180, 255), 0.5f);
            // The number keeps its 11 points whatever size the dialog's text is.
            const std::string number = fmt::format("{}", placed.page + 1);
            ImFont* face = theme::font(theme::FontFamily::Proportional, placeholder_points);
            // If the face isn't there, the current font stands in. Measuring and drawing both use
            // the same face and size, or the number would sit off centre.
            if (face == nullptr)
                face = ImGui::GetFont();
            const ImVec2 size = face->CalcTextSizeA(placeholder_points, FLT_MAX, 0, number.c_str());
            list.AddText(face, placeholder_points,
                         ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                         IM_COL32(120, 120, 120, 255), number.c_str());
        }
        // A frame may give its corners in either order, so they are sorted first. AddRect wants
        // the top left corner first, and with y going up on the sheet the top is the larger y.
        for (const print::Rect& frame : sheet.frames)
            list.AddRect(on_screen(bottom_left, scale, std::min(frame.x0, frame.x1),
                                   std::max(frame.y0, frame.y1)),
                         on_screen(bottom_left, scale, std::max(frame.x0, frame.x1),
                                   std::min(frame.y0, frame.y1)),
                         IM_COL32_BLACK, 0, 0, 0.6f);
        for (const print::Segment& mark : sheet.marks)
            list.AddLine(on_screen(bottom_left, scale, mark.x1, mark.y1),
                         on_screen(bottom_left, scale, mark.x2, mark.y2), IM_COL32_BLACK, 0.6f);
        list.PopClipRect();
    }

    const std::size_t count = preview.sheets.size();
    // The pager is drawn even without sheets or with an error. It changes state.sheet after the
    // sheet has been painted, so the picture follows a click in the next frame, while the size
    // below already belongs to the new sheet.
    print_ui::sheet_pager(state.sheet, count);
    // With no sheets the index 0 isn't below the count 0, so this returns before the lookup.
    if (state.sheet >= count)
        return;
    const print::Sheet& sheet = preview.sheets[state.sheet];
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.text_secondary));
    widgets::label(unit_size(sheet.width, sheet.height, state.unit));
    ImGui::PopStyleColor();
    // The scale line is for Size mode, and it is read from the first placement, so the sheet must
    // have one.
    if (state.mode != PrintMode::Size || sheet.placements.empty())
        return;
    const print::PlacementMatrix& m = sheet.placements.front().matrix;
    // The length of (a, b) is the scale along the page's x axis whatever the turn: a = 0.5 with b
    // = 0 gives 50, and so does a = 0 with b = 0.5 on a page turned by 90 degrees. Reading a alone
    // would give 0 there.
    const double scale = 100 * std::hypot(m.a, m.b);
    widgets::label(i18n::fill_placeholders(i18n::tr("PDF scale: {scale}%"),
                                           {{"scale", fmt::format("{:.2f}", scale)}}));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.text_secondary));
    widgets::label(i18n::tr("Printer paper and scaling may differ. Check driver settings."));
    // The small tolerance keeps rounding in the matrix from raising the warning: 100.004 passes as
    // full scale, 100.02 doesn't.
    if (std::fabs(scale - 100) > 0.01)
        widgets::label(i18n::tr("Drawing scale changes. Use Actual size for full-scale plans."));
    ImGui::PopStyleColor();
}

// The settings column and, beside it, the preview of the job they prepare, which is returned.
PrintPreview print_dialog_columns(printing::State& printing, const PrintDocumentFacts& facts,
                                  DocumentTab* shown) {
    // A table keeps each column's rows, wrapped notes and section headers within its width.
    PrintPreview preview;
    // When BeginTable returns false nothing may be drawn in the table and EndTable must not be
    // called. The preview then goes back as it was built, and print_buttons keeps the main button
    // off for want of sheets.
    if (ImGui::BeginTable("##print-columns", 2)) {
        ImGui::TableSetupColumn("settings", ImGuiTableColumnFlags_WidthFixed, kSettingsWidth);
        ImGui::TableSetupColumn("preview", ImGuiTableColumnFlags_WidthFixed, kPreviewWidth);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        print_settings_column(printing, facts.sizes);
        // The job is planned after the settings column has been drawn, so the preview shows what
        // was changed in this same frame.
        preview = print_preview(printing, facts);
        // Fewer sheets may come out than before: with index 7 and 4 sheets left, the index becomes
        // 3. The empty case is handled apart because size() - 1 would wrap. The wishes and the
        // preview column below use the corrected index.
        printing.dialog.sheet =
            preview.sheets.empty() ? 0 : std::min(printing.dialog.sheet, preview.sheets.size() - 1);
        ImGui::TableSetColumnIndex(1);
        PageImages images;
        // Without a tab to draw the pages, `images` stays empty and the preview uses numbered
        // boxes.
        if (shown != nullptr) {
            const std::vector<print_ui::PreviewWish> wishes = print_ui::plan_preview_wishes(
                preview.sheets, facts.sizes, printing.dialog.sheet,
                ImGui::GetIO().DisplayFramebufferScale.x, canvas::max_texture_side());
            // The wishes are handed to the tab before its pictures are asked for, so the requests
            // made while painting come after the tab knows which pages this preview needs.
            menus::keep_print_previews(*shown, wishes, printing.dialog.grayscale);
            images = menus::tab_thumbnail(*shown);
        }
        print_preview_column(printing.dialog, preview, facts.sizes, images);
        ImGui::EndTable();
    }
    return preview;
}

}  // namespace
}  // namespace folionix::ui::print_ui

namespace folionix::ui::print_ui {

void print_body(printing::State& printing, const engine::Engine& engine,
                const engine::OpenDocument* doc, DocumentTab* shown,
                dialogs::DialogOutcome& outcome) {
    using namespace dialogs;
    dialog_title("Print");
    // Everything below needs the document, so without one the dialog asks to be closed and draws
    // nothing after its title. outcome.print is left as the caller set it.
    if (doc == nullptr) {
        outcome.close = true;
        return;
    }
    const PrintDocumentFacts facts = print_facts(*doc);
    // This comes before the columns, because the preview is planned there from the same dialog
    // state.
    refresh_label_areas(printing.dialog, engine, *doc, facts);

    const PrintPreview preview = print_dialog_columns(printing, facts, shown);

    gap(12);
    // Both start as false because print_buttons writes them only on a click.
    bool primary = false;
    bool cancel = false;
    print_ui::print_buttons(printing, preview, primary, cancel);
    if (primary || cancel) {
        // Either button closes the dialog, and outcome.print tells them apart: true for Print or
        // Save as PDF, false for Cancel. No printing starts here; the caller acts on the outcome.
        outcome.close = true;
        outcome.print = primary;
    }
}

}  // namespace folionix::ui::print_ui
