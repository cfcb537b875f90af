/*
 * Draws the PDF Optimizer and the Space Audit one frame at a time, reading and editing the stored
 * form directly, so settings survive from frame to frame. The first namespace supplies the entries
 * of the preset, compression and quality lists; the second builds the rows, tabs and panels around
 * them. Results leave through the outcome: OK asks to close and optimise, Cancel only to close. An
 * audit request travels through a flag in the form, which the body turns into a measurement and a
 * switch to the audit dialog, whose OK leads back.
 */
#include <fmt/format.h>
#include <imgui.h>

#include <array>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/dialogs/tool_dialog_state.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/optimizer_choices.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/widgets/tab_button.hpp"

namespace folionix::ui::optimizer {

namespace {

// Indexed by the numeric value of Preset, so the order must follow the enum. There is no third
// name, so only Standard and Mobile may be looked up here.
constexpr std::array<std::string_view, 2> kChoicePresetNames{"Standard", "Mobile"};
// Position is the numeric value of ImageCompression: compression_name turns a value into an index
// and compression_choices turns an index back into a value, so reordering the names alone would
// mislabel the choices.
constexpr std::array<std::string_view, 3> kChoiceCompressionNames{"JPEG", "ZIP", "Retain existing"};

}  // namespace

void preset_choices(optimize::Preset current, optimize::OptimizerForm& form) {
    for (const optimize::Preset choice : {optimize::Preset::Standard, optimize::Preset::Mobile}) {
        const std::string_view name = kChoicePresetNames[static_cast<std::size_t>(choice)];
        // The part after ## is ImGui's hidden id. It uses the English name, so the entry keeps its
        // identity when the interface language changes the visible part.
        if (widgets::selectable(fmt::format("{}##{}", i18n::tr(name), name).c_str(),
                                choice == current))
            optimize::apply_preset(form, choice);
    }
}

std::string_view compression_name(optimize::ImageCompression compression) {
    const auto i = static_cast<std::size_t>(compression);
    // A value outside the table yields an empty name instead of reading past the end.
    if (i >= kChoiceCompressionNames.size()) return {};
    return i == 0 ? kChoiceCompressionNames[0] : i18n::tr(kChoiceCompressionNames[i]);
}

void compression_choices(optimize::ImageSettings& images, std::string_view key) {
    for (std::size_t i = 0; i < kChoiceCompressionNames.size(); ++i) {
        const auto choice = static_cast<optimize::ImageCompression>(i);
        // The key and index make the id unique: for key "color" and index 1 the id part is
        // "color-c1", while the grey group's entry is "gray-c1".
        const std::string entry = fmt::format("{}##{}-c{}", compression_name(choice), key, i);
        if (widgets::selectable(entry.c_str(), choice == images.compression))
            optimize::choose_compression(images, choice);
    }
}

void quality_choices(std::uint8_t& quality, std::string_view key) {
    for (std::size_t i = 0; i < optimize::kQualityEntries.size(); ++i) {
        const auto& entry = optimize::kQualityEntries[i];
        const std::string label =
            fmt::format("{}##{}-q{}", i18n::tr(entry.label), key, i);
        // Marked only on an exact match, so a quality that equals no entry stays as it is until an
        // entry is clicked, which then overwrites it.
        if (widgets::selectable(label.c_str(), entry.quality == quality))
            quality = entry.quality;
    }
}

}  // namespace folionix::ui::optimizer

// The PDF Optimizer: four panels of settings kept in the application state, the preset box
// that names them, and the hand-over to the Space Audit.
namespace folionix::ui::dialogs {

namespace {

using optimize::ImageCompression;
using optimize::ImageSettings;
using optimize::OptimizerForm;
using optimize::Panel;
using optimize::Preset;

// Builds a translated label with a language-independent id. Without an id the English text serves,
// so two controls sharing a text in one id scope need explicit ids, as the colour and grey
// downsampling boxes have: "color-down" and "gray-down".
std::string opt_label(std::string_view english, std::string_view id = {}) {
    return fmt::format("{}##{}", i18n::tr(english), id.empty() ? english : id);
}

// Also indexed by Preset, but with "Custom" as a third name: the box can show that state, while
// its list offers only the two presets that can be applied.
constexpr std::array<std::string_view, 3> kOptPresetNames{"Standard", "Mobile", "Custom"};
constexpr std::array<std::string_view, 4> kOptPanelNames{"Images", "Discard Objects",
                                                      "Discard User Data", "Clean Up"};

void preset_row(OptimizerForm& form) {
    // Asked of the form again in each frame; no separate choice is stored here that could disagree
    // with the settings. A preset clicked below therefore shows its name in the box from the next
    // frame on.
    const Preset preset = optimize::preset_of(form);
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Settings"));
    ImGui::SameLine(120);
    if (widgets::begin_combo("##optimizer-preset", "Settings",
                             i18n::tr(kOptPresetNames[static_cast<std::size_t>(preset)]), 200)) {
        optimizer::preset_choices(preset, form);
        widgets::end_combo();
    }
}

// Runs before opt_panel_body in the frame, so a clicked tab's panel is drawn at once. The tab's
// position is cast to Panel, which ties the order of kOptPanelNames to the enum.
void panel_tabs(OptimizerForm& form) {
    for (std::size_t i = 0; i < kOptPanelNames.size(); ++i) {
        // An explicit spacing of 0 makes neighbouring tabs touch; the first tab starts the line by
        // itself.
        if (i > 0) ImGui::SameLine(0, 0);
        const bool chosen = static_cast<std::size_t>(form.panel) == i;
        if (widgets::tab_button(fmt::format("panel-{}", i), i18n::tr(kOptPanelNames[i]), chosen))
            form.panel = static_cast<Panel>(i);
    }
}

void opt_ppi_field(const char* id, std::string_view name, double& value) {
    // The drag widget edits a float while the setting is a double. Writing back only on a change
    // keeps mere drawing from rounding the stored value to float precision.
    float shown = static_cast<float>(value);
    ImGui::SetNextItemWidth(90);
    if (widgets::drag_float(id, name, shown, 1.0f, static_cast<float>(optimize::kMinPpi),
                            static_cast<float>(optimize::kMaxPpi), "%.0f ppi"))
        value = shown;
}

// Bicubic downsampling to the target for images above the threshold; the threshold never
// stays below the target.
void downsample_row(ImageSettings& images, std::string_view key) {
    widgets::checkbox(opt_label("Bicubic downsampling to", fmt::format("{}-down", key)).c_str(),
                      &images.downsample);
    ImGui::SameLine();
    // Read after the checkbox, so a click greys or frees the two fields in the same frame. The
    // checkbox itself stays outside the disabled block, or downsampling could not be turned on
    // again; the resolutions are kept while it is off.
    ImGui::BeginDisabled(!images.downsample);
    opt_ppi_field(fmt::format("##{}-target", key).c_str(), fmt::format("{} target", key),
              images.target_ppi);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("for images above"));
    ImGui::SameLine();
    opt_ppi_field(fmt::format("##{}-threshold", key).c_str(), fmt::format("{} threshold", key),
              images.threshold_ppi);
    ImGui::EndDisabled();
    // Runs after both fields have written their values and in every frame, so the pair is settled
    // whichever of the two was edited.
    optimize::settle_resolutions(images);

}

// The compression of the class and, for JPEG, its quality; ids carry the class's key so the
// colour and grey rows keep their own states.
void compression_row(ImageSettings& images, std::string_view key) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Compression"));
    ImGui::SameLine(120);
    if (widgets::begin_combo(fmt::format("##{}-compression", key).c_str(),
                             fmt::format("{} compression", key),
                             optimizer::compression_name(images.compression), 150)) {
        optimizer::compression_choices(images, key);
        widgets::end_combo();
    }
    // Tested after the list has run, so a compression chosen there decides in this same frame
    // whether the quality box appears. The quality value is not cleared when the box is hidden.
    if (images.compression == ImageCompression::Jpeg) {
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr("Quality"));
        ImGui::SameLine();
        // The closed box needs a name even for a quality between two entries, so it shows the
        // nearest one. This is for display only: the stored quality is untouched, and the open
        // list then marks no entry.
        const std::size_t nearest = optimize::nearest_quality_entry(images.quality);
        if (widgets::begin_combo(fmt::format("##{}-quality", key).c_str(),
                                 fmt::format("{} quality", key),
                                 i18n::tr(optimize::kQualityEntries[nearest].label), 130)) {
            optimizer::quality_choices(images.quality, key);
            widgets::end_combo();
        }
    }
}

// Draws one image class. The title is shown and translated; the key goes only into control ids and
// names, and must differ between classes because both sections share a panel.
void optimizer_image_section(ImageSettings& images, std::string_view title, std::string_view key) {
    heading(i18n::tr(title), 13);
    downsample_row(images, key);
    compression_row(images, key);
    gap(8);
}

void optimizer_option_checkbox(OptimizerForm& form, std::string_view english,
                               optimize::HiddenInfoKind kind) {
    // Whether a kind is chosen is read and written through functions, so the checkbox works on a
    // copy and set_kind is called only when a click has changed it. Plain flags go through
    // opt_flag_box, which edits the field in place.
    bool on = optimize::has_kind(form, kind);
    if (widgets::checkbox(opt_label(english).c_str(), &on)) optimize::set_kind(form, kind, on);
}

void opt_flag_box(std::string_view english, bool& flag) {
    widgets::checkbox(opt_label(english).c_str(), &flag);
}

void opt_panel_body(OptimizerForm& form) {
    // Only the chosen panel is drawn; the settings of the other panels remain in the form and
    // still count when OK is pressed.
    switch (form.panel) {
    case Panel::Images:
        opt_flag_box("Merge image fragments", form.flags.merge_image_fragments);
        optimizer_image_section(form.color_images, "Color Images", "color");
        optimizer_image_section(form.gray_images, "Grayscale Images", "gray");
        message(i18n::tr("Each image is measured where pages draw it; an image is replaced only "
                         "if the result is smaller."),
                theme::rgba(theme::palette().text_secondary));
        break;
    case Panel::DiscardObjects:
        optimizer_option_checkbox(form, "Discard all links, actions and JavaScript", optimize::HiddenInfoKind::LinksActionsScripts);
        opt_flag_box("Discard alternate images", form.flags.discard_alternate_images);
        opt_flag_box("Discard embedded page thumbnails", form.flags.discard_thumbnails);
        opt_flag_box("Discard document tags", form.flags.discard_tags);
        opt_flag_box("Discard embedded print settings", form.flags.discard_print_settings);
        optimizer_option_checkbox(form, "Discard bookmarks", optimize::HiddenInfoKind::Bookmarks);
        optimizer_option_checkbox(form, "Flatten form fields", optimize::HiddenInfoKind::FormFields);
        optimizer_option_checkbox(form, "Discard hidden layer content", optimize::HiddenInfoKind::HiddenLayers);
        break;
    case Panel::DiscardUserData:
        optimizer_option_checkbox(form, "Discard all comments, forms and multimedia", optimize::HiddenInfoKind::Comments);
        optimizer_option_checkbox(form, "Discard document information and metadata", optimize::HiddenInfoKind::Metadata);
        optimizer_option_checkbox(form, "Discard all object data (file attachments)", optimize::HiddenInfoKind::FileAttachments);
        optimizer_option_checkbox(form, "Discard private data of other applications", optimize::HiddenInfoKind::PrivateData);
        optimizer_option_checkbox(form, "Discard hidden text", optimize::HiddenInfoKind::HiddenText);
        break;
    case Panel::CleanUp: {
        opt_flag_box("Use Flate to encode streams that are not encoded", form.flags.flate_encode);
        opt_flag_box("Remove invalid links and bookmarks", form.flags.remove_invalid_links);
        opt_flag_box("Remove unreferenced named destinations",
                 form.flags.remove_unreferenced_destinations);
        // These two always run: every optimised copy is a full rewrite.
        bool always = true;
        // The checkboxes need a variable to point at, and being disabled they cannot change it.
        // Nothing reads it afterwards, so these rows are information and not settings.
        ImGui::BeginDisabled();
        widgets::checkbox(opt_label("Compress document structure (object streams)").c_str(), &always);
        widgets::checkbox(opt_label("Remove unused objects and merge identical ones").c_str(), &always);
        ImGui::EndDisabled();
        break;
    }
    }
}

// "Audit space usage…" at the left; "OK" (which starts the optimisation) and "Cancel" close.
void footer(OptimizerForm& form, DialogOutcome& outcome) {
    bool confirmed = false;
    bool cancelled = false;
    bool audit = false;
    ok_cancel_buttons(confirmed, cancelled,
                      {.label = "Audit space usage…",
                       .shown = std::string(i18n::tr("Audit space usage…"))},
                      audit);
    // Only notes the request and leaves the dialog open; optimize_body acts on it once the footer
    // is done.
    if (audit)
        form.audit_requested = true;
    if (confirmed || cancelled) {
        outcome.close = true;
        // Both buttons pass here, so Cancel writes false explicitly and only OK starts the
        // optimisation.
        outcome.optimize = confirmed;
    }
}

// A single "OK", which hands back to the PDF Optimizer rather than closing.
void audit_footer(DialogOutcome& outcome) {
    bool ok = false;
    ok_button(ok);
    if (ok) outcome.next_dialog.open(Dialog::Optimize);
}

}  // namespace

void optimize_body(ToolRecords& records, const engine::OpenDocument* doc, DialogOutcome& outcome) {
    // A reference into the records, not a copy: edits made by the rows below must outlive this
    // frame.
    OptimizerForm& form = records.optimizer;
    // The preset row stands closer to the title than other dialogs' first rows do.
    heading(i18n::tr("PDF Optimizer"), 18);
    gap(6);
    preset_row(form);
    gap(6);
    panel_tabs(form);
    ImGui::Separator();
    gap(6);
    opt_panel_body(form);
    gap(12);
    footer(form, outcome);
    if (form.audit_requested) {
        // Cleared before the work because the form persists: a flag left set would measure again
        // and reopen the audit in each later frame.
        form.audit_requested = false;
        // Started before the switch to the audit dialog, with the document this body was given.
        tool_jobs::measure_space(records, doc);
        outcome.next_dialog.open(Dialog::AuditSpace);
    }
}

void space_audit_body(const std::vector<optimize::SpaceUsage>& usage, DialogOutcome& outcome) {
    dialog_title("Space Audit");
    message(i18n::tr("What takes up the space in this file, by kind of content."),
            theme::rgba(theme::palette().text_secondary));
    gap(8);
    const std::uint32_t muted = theme::packed(theme::palette().text_secondary);
    // Pushed before the row height is worked out, since that reads the same vertical padding: 2
    // above and 2 below add the 4 points. The pop stands outside the table's condition so that it
    // also happens when the table is not drawn.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(12, 2));
    // ImGui returns false when the table is clipped away; rows and EndTable are allowed only after
    // true.
    if (ImGui::BeginTable("space-audit", 3, ImGuiTableFlags_SizingFixedFit)) {
        // The description takes the width left over, while the two number columns are as wide as
        // their contents.
        ImGui::TableSetupColumn("description", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("bytes", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("percent", ImGuiTableColumnFlags_WidthFixed);
        // Numbers stand at the right of their cells, so their digits line up.
        const auto right_aligned = [](const std::string& text) {
            // Free width in the cell, measured from the cursor, so this must run before anything
            // else is placed there. With 80 points available and a text of 50, the cursor moves 30
            // to the right; a text wider than the cell stays at the left edge.
            const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
            if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
            widgets::label(text);
        };
        // Every cell is one line, so rows share one height: never under a control's, with the
        // 4 points between rows inside the row.
        const float row_height = ImGui::GetFrameHeight() + 2 * ImGui::GetStyle().CellPadding.y;
        // Each cell's text stands in the middle of its control-high box.
        const auto row = [&](std::string_view a, const std::string& b, const std::string& c) {
            // The height is a minimum for the row, which is what keeps text-only rows as tall as
            // one holding a control.
            ImGui::TableNextRow(ImGuiTableRowFlags_None, row_height);
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            widgets::label(a);
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            right_aligned(b);
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            right_aligned(c);
        };
        // The headings are an ordinary row in the secondary colour, so they share the alignment
        // and height of the numbers below; the pop right after returns the entries to the normal
        // text colour.
        ImGui::PushStyleColor(ImGuiCol_Text, muted);
        row(i18n::tr("Description"), std::string(i18n::tr("Bytes")),
            std::string(i18n::tr("Percentage")));
        ImGui::PopStyleColor();
        std::uint64_t total = 0;
        for (const optimize::SpaceUsage& entry : usage) {
            total += entry.bytes;
            // Kinds that take no space get no row. Skipping after the addition leaves the total
            // unchanged, as they add 0. With an empty list only the headings and the total row
            // appear.
            if (entry.bytes == 0) continue;
            row(i18n::tr(optimize::category_label(entry.category)), optimize::bytes_cell(entry.bytes),
                optimize::percent_cell(entry.percent));
        }
        // The share is fixed text and not a sum of the entries' percentages, since rounded shares
        // need not add up: three of 33.33% would give 99.99%.
        row(i18n::tr("Total"), optimize::bytes_cell(total), "100.00%");
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    gap(12);
    audit_footer(outcome);
}

}  // namespace folionix::ui::dialogs
