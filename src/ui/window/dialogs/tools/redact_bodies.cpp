/*
 * Draws the redaction dialogs anew each frame with Dear ImGui, writing every change straight into
 * the form or preferences passed in. The buttons answer through DialogOutcome: `confirmed` names
 * the dialog whose work should run, `close` asks for the dialog to go. The properties dialog
 * starts no such work; its edits are live, and `prefs_before` holds the state that Cancel brings
 * back. The search dialog builds its rows from the redact_ui functions near the end, which in turn
 * call helpers in the unnamed namespaces here, so the two halves have to stay in one source file.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "redact/word_list.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/option_row_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/redact_rows.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"

// The four redaction dialogs: Mark Page Range, Find text and redact, Redaction Tool Properties
// and Apply redactions. They only fill their records and the frame's outcome; the marking and
// applying run after the pass.
namespace folionix::ui::dialogs {

namespace {

std::uint32_t redact_muted() {
    return theme::rgba(theme::palette().text_secondary);
}
std::uint32_t redact_faint() {
    return theme::rgba(theme::palette().text_muted);
}

// ImGui hides what follows "##" but still hashes it into the id, so two English texts that
// translate to the same word keep separate ids. The same English text used twice in one id scope
// would clash.
std::string redact_label(std::string_view english) {
    return std::string(i18n::tr(english)) + "##" + std::string(english);
}

// A grid of two columns, 12 points between them and 10 between the rows.
bool begin_redact_grid(const char* id) {
    // Cell padding applies on both sides of a cell, so 6 and 5 give the 12 and 10 points between
    // cells. When no table begins, the padding is popped here, so end_redact_grid may be called
    // only after a true result.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable(id, 2))
        return true;
    ImGui::PopStyleVar();
    return false;
}

void end_redact_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

// Starts a row and leaves the cursor in the second column, ready for the control. An empty text
// still makes the row; callers that want a control in the label's place go back to column 0
// themselves.
void redact_grid_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    if (!english.empty())
        widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

const std::array<const settings::RedactCodeSet*, 2>& code_sets() {
    // The addresses are taken once, on the first call, so both functions must return references to
    // objects that last as long as the program.
    static const std::array<const settings::RedactCodeSet*, 2> sets{&settings::foia_codes(),
                                                                     &settings::privacy_act_codes()};
    return sets;
}

void redact_code_set_choices(settings::RedactPrefs& prefs, bool enabled) {
    widgets::enabled_group(enabled, [&] {
        // No chosen set means the FOIA one. redact_code_checkboxes falls back in the same way, so
        // the box and the ticks under it always speak of one set.
        const settings::RedactCodeSet& current =
            prefs.code_set != nullptr ? *prefs.code_set : settings::foia_codes();
        if (widgets::begin_combo("##redact-code-set", "Code set", current.display_name, 220)) {
            for (const settings::RedactCodeSet* set : code_sets()) {
                const std::string entry(set->display_name);
                if (widgets::selectable(entry.c_str(), set->id == current.id))
                    choose_code_set(prefs, *set);
            }
            widgets::end_combo();
        }
    });
}

void redact_code_checkboxes(settings::RedactPrefs& prefs, bool enabled) {
    const settings::RedactCodeSet& set =
        prefs.code_set != nullptr ? *prefs.code_set : settings::foia_codes();
    constexpr std::size_t per_row = 4;
    // Cells of 62 x 18 points: in the 12-point face with a one-point frame the longest code's
    // box is 60 points wide and 14 high, so four of them share a row without touching.
    constexpr float cell = 62;
    constexpr float cell_height = 18;
    // All the codes share one row of the grid, placed by hand, so the grid's 10 points between
    // rows do not come between the rows of codes.
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(1);
    // Two positions are needed: SetCursorPos below works in window coordinates, the clip rectangle
    // in screen coordinates.
    const ImVec2 origin = ImGui::GetCursorPos();
    // With the longest label and the grid's 12 points the column is a few points narrower than
    // four cells; the codes may reach into the space before the next column rather than be cut.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Division rounded up: 9 codes give (9 + 3) / 4 = 3 rows, so the clip rectangle is 54 points
    // high.
    const auto rows = static_cast<float>((set.codes.size() + per_row - 1) / per_row);
    const ImVec2 end(at.x + static_cast<float>(per_row) * cell, at.y + rows * cell_height);
    // False keeps this rectangle from being cut down to the column's own, which is what lets the
    // fourth cell reach past the column.
    ImGui::PushClipRect(at, end, false);
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemInnerSpacing, ImVec2(3, 2));
    widgets::enabled_group(enabled, [&] {
        for (std::size_t i = 0; i < set.codes.size(); ++i) {
            const auto row = static_cast<float>(i / per_row);
            const auto column = static_cast<float>(i % per_row);
            // The index gives the cell: code 5 lies in row 1, column 1, so it is placed 62 points
            // right of the origin and 18 below it.
            ImGui::SetCursorPos(ImVec2(origin.x + column * cell, origin.y + row * cell_height));
            const std::string_view code = set.codes[i];
            // The tick is worked out from the chosen codes each frame. The local flag is only what
            // the checkbox flips; the list itself changes through toggle_redaction_code.
            bool ticked = std::ranges::find(prefs.codes, code) != prefs.codes.end();
            const std::string label = std::string(code) + "##code";
            if (widgets::checkbox(label.c_str(), &ticked))
                toggle_redaction_code(prefs.codes, code, ticked);
        }
    });
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    ImGui::PopClipRect();
}

void redact_font_size_row(settings::RedactPrefs& prefs, bool enabled) {
    widgets::enabled_group(enabled, [&] {
        // A size of 0 stands for automatic, and a negative or NaN size reads the same way.
        // Unticking starts at 10 points, and since the size is tested again below, the number
        // field appears in the same frame.
        bool automatic = !(prefs.size > 0);
        if (widgets::checkbox(redact_label("Auto-size text to fit redaction region").c_str(),
                              &automatic))
            prefs.size = automatic ? 0 : 10;
        if (prefs.size > 0) {
            ImGui::SameLine();
            float size = static_cast<float>(prefs.size);
            // Clamped once more, so that the stored size stays within 2 to 144 whatever number the
            // field hands back.
            if (widgets::drag_float("##redact-size", "Font size", size, 1.0f, 2, 144, "%.0f pt"))
                prefs.size = std::clamp(static_cast<double>(size), 2.0, 144.0);
        }
    });
}

void redact_alignment_choices(settings::RedactPrefs& prefs, bool enabled) {
    widgets::enabled_group(enabled, [&] {
        constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
        // The index is the stored value: 0 left, 1 centre, 2 right. Reordering the names would
        // change what saved preferences mean.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i != 0)
                ImGui::SameLine();
            // The width is given because an ImGui selectable otherwise takes the rest of the line
            // and leaves no room for the next one.
            if (widgets::selectable(redact_label(names[i]).c_str(), prefs.align == i,
                                    ImGuiSelectableFlags_None,
                                    ImVec2(ImGui::CalcTextSize(i18n::tr(names[i]).data()).x + 8, 0)))
                prefs.align = static_cast<std::uint8_t>(i);
        }
    });
}

// Unticking gives black, whatever colour was chosen before "No colour".
void redact_no_fill_checkbox(std::optional<settings::RealColor>& fill) {
    // An empty fill is how "no colour" is stored, so the tick is the opposite of having a value.
    bool no_colour = !fill.has_value();
    if (widgets::checkbox(redact_label("No colour").c_str(), &no_colour)) {
        if (no_colour)
            fill.reset();
        else
            fill = settings::RealColor{0, 0, 0};
    }
}

void redact_font_choices(settings::RedactFont& chosen, bool enabled) {
    widgets::enabled_group(enabled, [&] {
        // The combo works on a plain number, so the choice goes through a local and is written
        // back only when the combo reports a change.
        auto font = static_cast<std::uint8_t>(chosen);
        if (widgets::redaction_font_combo(font))
            chosen = static_cast<settings::RedactFont>(font);
    });
}

void overlay_grid(settings::RedactPrefs& prefs) {
    if (!begin_redact_grid("redact-overlay"))
        return;
    ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);

    redact_grid_label("Redacted area fill colour:");
    redact_no_fill_checkbox(prefs.fill);
    redact_grid_label("");
    // With no fill the button shows black, but nothing is stored until a colour is picked. Picking
    // one gives the fill a value, so "No colour" shows unticked from the next frame.
    settings::RealColor fill = prefs.fill.value_or(settings::RealColor{0, 0, 0});
    if (widgets::colour_button("##redact-fill", "Redacted area fill colour", fill))
        prefs.fill = fill;
    redact_grid_label("");
    widgets::checkbox(redact_label("Use overlay text").c_str(), &prefs.use_overlay);

    // Read after the checkbox, so that the rows below are enabled or greyed in the same frame as
    // the click.
    const bool overlay = prefs.use_overlay;
    redact_grid_label("");
    // The radio button stands where other rows have their label, so the cursor goes back to the
    // first column and then on to the second for the text field.
    ImGui::TableSetColumnIndex(0);
    widgets::enabled_group(overlay, [&] {
        if (widgets::radio_button(redact_label("Custom text:").c_str(), !prefs.use_code))
            prefs.use_code = false;
    });
    ImGui::TableSetColumnIndex(1);
    // Disabling only blocks input. The custom text stays in the preferences and is there again
    // when the user returns from the codes.
    widgets::enabled_group(overlay && !prefs.use_code, [&] {
        ImGui::SetNextItemWidth(220);
        widgets::input_text("##redact-overlay", prefs.overlay);
    });

    redact_grid_label("");
    ImGui::TableSetColumnIndex(0);
    widgets::enabled_group(overlay, [&] {
        if (widgets::radio_button(redact_label("Redaction code:").c_str(), prefs.use_code))
            prefs.use_code = true;
    });
    ImGui::TableSetColumnIndex(1);
    const bool codes = overlay && prefs.use_code;
    redact_code_set_choices(prefs, codes);
    redact_code_checkboxes(prefs, codes);

    redact_grid_label("Font:");
    redact_font_choices(prefs.font, overlay);
    redact_grid_label("Font size:");
    redact_font_size_row(prefs, overlay);
    redact_grid_label("Font colour:");
    widgets::enabled_group(overlay, [&] { widgets::colour_button("##redact-colour", "Font colour", prefs.color); });
    redact_grid_label("");
    widgets::enabled_group(overlay, [&] {
        widgets::checkbox(redact_label("Repeat overlay text").c_str(), &prefs.repeat);
    });
    redact_grid_label("Text alignment:");
    redact_alignment_choices(prefs, overlay);
    end_redact_grid();
}

void redact_hover_fill_row(settings::RedactPrefs& prefs) {
    widgets::colour_button("##redact-hover", "Fill colour", prefs.hover_fill);
    ImGui::SameLine();
    // The smaller font is pushed after the colour button, so only the hint beside it shrinks.
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11.5f));
    message(i18n::tr("Shown while the pointer is over a mark."), redact_muted());
    ImGui::PopFont();
}

void mark_appearance_grid(settings::RedactPrefs& prefs) {
    heading(i18n::tr("Redaction mark appearance"), 14);
    gap(6);
    if (!begin_redact_grid("redact-appearance"))
        return;
    ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
    redact_grid_label("Outline colour:");
    widgets::colour_button("##redact-outline", "Outline colour", prefs.outline);
    redact_grid_label("Fill colour:");
    redact_hover_fill_row(prefs);
    redact_grid_label("Opacity:");
    // Opacity is stored as a fraction and shown in percent: 0.35 reads 35%. A stored value outside
    // 0.1 to 1 is shown at the nearest end, but is rewritten only once the slider moves.
    float percent = static_cast<float>(std::clamp(prefs.opacity, 0.1, 1.0) * 100);
    ImGui::SetNextItemWidth(-1);
    const bool moved = ImGui::SliderFloat("##redact-opacity", &percent, 10, 100, "%.0f%%",
                                          ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    if (moved)
        prefs.opacity = opacity_from_percent(percent);
    redact_grid_label("");
    // This sets a flag and no more. The preferences are copied into the defaults in
    // redact_props_dialog_body, when OK is clicked.
    widgets::checkbox(redact_label("Make properties default").c_str(), &prefs.make_default);
    end_redact_grid();
}

// "Import list…", which asks for the word-list picker, and how many entries the list keeps.
void word_list_import_row(const std::string& word_list, bool& import_requested) {
    // The flag is only ever set here, never cleared; whoever opens the picker has to reset it.
    if (widgets::button(redact_label("Import list…").c_str()))
        import_requested = true;
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_muted));
    // The list is parsed again each frame, so the count follows the typing and uses the parser's
    // idea of an entry, not the number of lines.
    widgets::label(word_list_count_text(redact::parse_word_list(word_list).size()));
    ImGui::PopStyleColor();
}

// The five patterns in value order, the chosen one selected; true when a click chose another.
bool pattern_choices(std::uint8_t& pattern) {
    bool changed = false;
    for (std::size_t i = 0; i < redact_pattern_names.size(); ++i) {
        if (widgets::selectable(redact_label(redact_pattern_names[i]).c_str(), pattern == i) &&
            pattern != i) {
            pattern = static_cast<std::uint8_t>(i);
            changed = true;
        }
    }
    return changed;
}

// The pattern searched for: a box showing the chosen one, listing the five in value order.
void pattern_menu(std::uint8_t& pattern) {
    // A number beyond the list shows the last name instead of reading past the end: with five
    // names, 7 shows the one at index 4. The stored value stays as it is until the user picks.
    const std::size_t shown = std::min<std::size_t>(pattern, redact_pattern_names.size() - 1);
    const std::string current(i18n::tr(redact_pattern_names[shown]));
    if (!widgets::begin_combo("##redact-pattern", "Pattern", current, 240)) return;
    pattern_choices(pattern);
    widgets::end_combo();
}

}  // namespace

void redact_props_body(settings::RedactPrefs& prefs) {
    // Two columns side by side, 28 points apart: the overlay rows and the mark's appearance.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14, 0));
    if (ImGui::BeginTable("redact-props-columns", 2, ImGuiTableFlags_NoPadOuterX)) {
        ImGui::TableSetupColumn("overlay", ImGuiTableColumnFlags_WidthFixed, 380);
        ImGui::TableSetupColumn("appearance", ImGuiTableColumnFlags_WidthFixed, 340);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // Popped once the outer table and its row have begun, so the wide padding does not carry
        // over into the cells' content; the grids inside push their own. The other branch pops
        // too, which keeps the style stack even on both paths.
        ImGui::PopStyleVar();
        overlay_grid(prefs);
        ImGui::TableNextColumn();
        mark_appearance_grid(prefs);
        ImGui::EndTable();
    } else {
        ImGui::PopStyleVar();
    }
}

// Expects `n` to be at least 1, which redact_pages_body sees to. The group reads `current_page`
// after the radio button, so the fields open in the frame of the click.
void mark_page_range_row(RedactPagesForm& form, std::uint64_t n) {
    if (widgets::radio_button(redact_label("Pages from").c_str(), !form.current_page))
        form.current_page = false;
    ImGui::SameLine();
    widgets::enabled_group(!form.current_page, [&] {
        ImGui::SetNextItemWidth(70);
        widgets::drag_u64("##redact-first", "First page", form.first_page, 1, n);
        ImGui::SameLine();
        widgets::label(i18n::tr("to"));
        ImGui::SameLine();
        ImGui::SetNextItemWidth(70);
        widgets::drag_u64("##redact-last", "Last page", form.last_page, 1, n);
        ImGui::SameLine();
        widgets::label(i18n::fill_placeholders(i18n::tr("of {name}"), {{"name", std::to_string(n)}}));
    });
}

void redact_pages_body(RedactPagesForm& form, const engine::OpenDocument* doc,
                       DialogOutcome& outcome) {
    // No document, or one without pages, counts as one page, so the range from 1 to n is never
    // upside down.
    const std::uint64_t n = std::max<std::uint64_t>(doc != nullptr ? doc->page_count() : 0, 1);
    dialog_title("Mark Page Range");
    if (widgets::radio_button(redact_label("Current page").c_str(), form.current_page))
        form.current_page = true;
    mark_page_range_row(form, n);
    // The range is put in order after the fields have been drawn and before OK is read, so a
    // confirmed form never carries the raw numbers.
    clamp_page_range(form, n);
    gap(12);
    // OK sets both the confirmation and the close, Cancel only the close. The form keeps its
    // numbers either way.
    const auto [ok, cancel] = widgets::confirm_cancel_row("OK");
    if (ok)
        outcome.confirmed = Dialog::RedactPages;
    if (ok || cancel)
        outcome.close = true;
}

namespace {

// The word list grows with its lines from four rows to 120 points, then scrolls within them, so
// a long imported list leaves the options under it in view.
void word_list_field(std::string& list, bool disabled) {
    const std::string hint(i18n::tr("One word or phrase per line"));
    const float line = ImGui::GetTextLineHeight();
    const float padding = 2 * ImGui::GetStyle().FramePadding.y;
    // Newlines plus one, so an empty list counts as one line and a trailing newline already makes
    // room for the next entry.
    const auto lines = static_cast<float>(1 + std::ranges::count(list, '\n'));
    // With 16-point lines and 8 points of padding, one line gives the minimum of 72 points, six
    // lines give 104, and ten would need 168 but stop at 120.
    const float height = std::clamp(lines * line + padding, 4 * line + padding, 120.0f);
    // Taken from the same string in the same id scope as the field, so the recorded node carries
    // the id ImGui gives the field itself.
    const ImGuiID id = ImGui::GetID("##redact-word-list");
    ImGui::InputTextMultiline("##redact-word-list", &list, ImVec2(380, height));
    WidgetNode node;
    node.id = id;
    node.role = "TextInput";
    node.label = hint;
    node.value = list;
    node.clickable = node.focusable = true;
    node.disabled = disabled;
    const bool active = ImGui::IsItemActive();
    // InputTextMultiline takes no hint, so the hint is painted over the empty field by hand. It
    // goes away as soon as the field is active, before the first letter is typed.
    if (list.empty() && !active) {
        const ImVec2 at = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 6, at.y + 4),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            hint.c_str());
    }
    widgets::record_last_item(std::move(node), active);
}

}  // namespace

void redact_search_body(RedactSearchForm& form, DialogOutcome& outcome) {
    dialog_title("Find text and redact");
    // The choice rows work on a plain number, which is written back to the form after the last of
    // them. Each group tests it when drawn, so a click on a lower choice greys the groups above it
    // only from the next frame.
    auto mode = static_cast<std::uint8_t>(form.mode);
    bool submitted = false;

    widgets::choice_value(redact_label("Single word or phrase").c_str(), mode, 0);
    // `submitted` is filled inside this group and read at the bottom, after the button row.
    widgets::enabled_group(mode == 0, [&] { redact_ui::find_text_row(form.phrase, submitted, mode != 0); });
    gap(6);
    widgets::choice_value(redact_label("Multiple words or phrases").c_str(), mode, 1);
    widgets::enabled_group(mode == 1, [&] {
        redact_ui::word_list_row(form.word_list, outcome.import_word_list, mode != 1);
    });
    // Whole words and case serve both the phrase and the word list, so only the pattern mode turns
    // them off.
    widgets::enabled_group(mode != 2, [&] {
        redact_ui::match_options_row(form.whole_words, form.case_sensitive);
    });
    gap(6);
    widgets::choice_value(redact_label("Patterns").c_str(), mode, 2);
    widgets::enabled_group(mode == 2, [&] { redact_ui::pattern_row(form.pattern); });
    form.mode = static_cast<RedactSearchMode>(mode);
    gap(6);
    message(i18n::tr("Text in images isn't found; recognise text (OCR) first."), redact_faint());
    // An empty value means there is no result to tell; a search that marked nothing still has a
    // value and gets its line.
    if (form.marked)
        message(search_result_text(*form.marked), redact_muted());
    gap(12);
    const auto [mark, cancel] = widgets::confirm_cancel_row("Mark all");
    // Enter in the phrase field counts as "Mark all". It is tested against the mode written back
    // above, so it works only while the phrase is the chosen search.
    if (mark || (submitted && form.mode == RedactSearchMode::Phrase))
        outcome.confirmed = Dialog::RedactSearch;  // stays open so the result can be read
    else if (cancel)
        outcome.close = true;
}

void redact_props_dialog_body(RedactDialogs& redact, settings::RedactPrefs& working,
                              settings::RedactPrefs& defaults, DialogOutcome& outcome) {
    dialog_title("Redaction Tool Properties");
    // Changed in place, live: marks made meanwhile take the new look.
    redact_props_body(working);
    gap(12);
    const auto [ok, cancel] = widgets::confirm_cancel_row("OK");
    // Most frames end here with the dialog still open: the live changes stay in `working`, and the
    // backup waits for one of the two buttons.
    if (!ok && !cancel)
        return;
    // OK keeps what is already in `working` and drops the backup. The defaults are replaced as a
    // whole, and only if the box is ticked at that moment; Cancel never touches them.
    if (ok) {
        if (working.make_default)
            defaults = working;
        redact.prefs_before.reset();
    } else {
        restore_redaction_backup(redact, working);
    }
    outcome.close = true;
}

void redact_apply_body(const engine::OpenDocument* doc, DialogOutcome& outcome) {
    // Counted afresh each frame, so the text follows the document while the dialog is open.
    // Without a document the count is 0.
    const std::uint64_t n = doc != nullptr ? engine::redaction_mark_count(*doc) : 0;
    dialog_title("Apply redactions");
    message(apply_redactions_text(n));
    gap(4);
    message(i18n::tr("Save the document afterwards: saving rewrites the whole file so no trace of "
                     "the removed content stays in it."),
            redact_muted());
    gap(12);
    const auto [apply, cancel] = widgets::confirm_cancel_row("Apply");
    if (apply)
        outcome.confirmed = Dialog::RedactApply;
    if (apply || cancel)
        outcome.close = true;
}

void restore_redaction_backup(RedactDialogs& redact, settings::RedactPrefs& working) {
    // `before` refers to the member itself, so the reset empties the stored backup. A second call
    // then finds none and leaves `working` unchanged.
    if (auto& before = redact.prefs_before) {
        working = *before;
        before.reset();
    }
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::redact_ui {

void find_text_row(std::string& text, bool& submitted, bool disabled) {
    ImGui::SetNextItemWidth(380);
    const std::string hint(i18n::tr("Text to find"));
    const ImGuiID id = ImGui::GetID("##redact-phrase");
    // SetKeyboardFocusHere acts on the next widget, so it has to come before the field is drawn.
    if (widgets::driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    // At least 30 points high, whatever the interface font's size.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x,
                               std::max(ImGui::GetStyle().FramePadding.y,
                                        (30 - ImGui::GetFontSize()) / 2)));
    // A 14-point font needs (30 - 14) / 2 = 8 points of padding above and below to reach 30. A
    // theme padding larger than that wins, and the field grows taller.
    ImGui::InputTextWithHint("##redact-phrase", hint.c_str(), &text);
    widgets::outline_drawn_frame("TextInput");
    ImGui::PopStyleVar();
    // Enter lets go of a one-line field: the frame it does so is the one that submits.
    submitted = ImGui::IsItemDeactivated() &&
                (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                 ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));
    // Recorded after the submit test. `disabled` is passed in by the caller, because this function
    // does not open the enabled group it is drawn in.
    WidgetNode node;
    node.id = id;
    node.role = "TextInput";
    node.label = "Text to find";
    node.value = text;
    node.clickable = node.focusable = true;
    node.disabled = disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
}

// Field first, import row second: the count in the second row already includes what was typed in
// this frame.
void word_list_row(std::string& word_list, bool& import_requested, bool disabled) {
    dialogs::word_list_field(word_list, disabled);
    dialogs::word_list_import_row(word_list, import_requested);
}

void match_options_row(bool& whole_words, bool& case_sensitive) {
    widgets::checkbox(dialogs::redact_label("Whole words only").c_str(), &whole_words);
    ImGui::SameLine();
    widgets::checkbox(dialogs::redact_label("Case-sensitive").c_str(), &case_sensitive);
}

// Gives code outside the unnamed namespace a way to the menu, and changes `pattern` only when an
// entry is clicked.
void pattern_row(std::uint8_t& pattern) {
    dialogs::pattern_menu(pattern);
}

}  // namespace folionix::ui::redact_ui
