/*
 * Draws one dialog body for three kinds of export, with rows that depend on the kind and a page
 * range and footer common to all. The rows write straight into the caller's ExportOptions, so
 * changes stay there even when the dialog is cancelled. Nothing is exported here: the footer only
 * sets the outcome flags, for the caller to act on. The order of the rows matters, since later
 * ones read what earlier ones may have changed in the same frame.
 */
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "engine/session/open_document.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_range_row.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// Export to Image, Export to Text and Export All Images: the choices, kept for the run, and the
// footer that hands them to the export job.
namespace folionix::ui::dialogs {

namespace {

// Joins the visible text and a hidden id part: ImGui doesn't show what follows "##", but uses it
// to tell rows apart even if their texts were to match.
std::string export_tagged(std::string_view shown, std::string_view id) {
    return fmt::format("{}##{}", shown, id);
}

void export_faint(std::string_view text) { message(text, theme::rgba(theme::palette().text_muted)); }

// Leaves the cursor on the label's line, so the control drawn next lands beside it; each caller
// must draw that control straight after.
void export_row_label(std::string_view english) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    // The controls line up at 150 points unless the label (or its translation) is longer.
    const float label_end = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x;
    // With a spacing of 8, a label ending at 100 puts the control at 150, while one ending at 170
    // moves it to 178 rather than letting the two overlap.
    ImGui::SameLine(std::max(150.0f, label_end + ImGui::GetStyle().ItemSpacing.x));
}

std::string export_dpi_text(double dpi) {
    // The "g" format drops needless zeros: 150.0 reads "150" and 72.5 stays "72.5".
    return i18n::fill_placeholders(i18n::tr("{dpi} pixels/inch"),
                                   {{"dpi", fmt::format("{:g}", dpi)}});
}

std::string export_min_size_text(std::uint32_t pixels) {
    // Zero is the stored form of no limit, so it has to be caught before the plural text, which
    // would otherwise speak of 0 pixels.
    if (pixels == 0) return std::string(i18n::tr("No limit"));
    return i18n::tr_plural(i18n::current_language(), pixels, "{n} pixel", "{n} pixels");
}

// "Resolution" and its list of the offered resolutions; there is no free entry.
void export_resolution_row(double& resolution) {
    export_row_label("Resolution");
    if (widgets::begin_combo("##export-resolution", "Resolution", export_dpi_text(resolution),
                             200)) {
        for (const double dpi : kExportResolutions) {
            // Comparing doubles exactly works for a value that was picked from this same table. A
            // resolution from elsewhere would still show in the closed combo, but no row would be
            // marked.
            if (widgets::selectable(export_tagged(export_dpi_text(dpi), fmt::format("dpi{}", dpi)).c_str(),
                                    dpi == resolution))
                resolution = dpi;
        }
        widgets::end_combo();
    }
}

// "Format" and its list; JPEG's quality goes on in the same row.
void export_format_row(ExportOptions& options) {
    export_row_label("Format");
    if (widgets::begin_combo("##export-format", "Format", format_name(options.format), 120)) {
        for (const auto format :
             {engine::ImageFormat::Png, engine::ImageFormat::Jpeg, engine::ImageFormat::Tiff}) {
            // The std::string gives the widget a null-terminated text and lives until the call has
            // returned.
            if (widgets::selectable(std::string(format_name(format)).c_str(),
                                    format == options.format))
                choose_format(options, format);
        }
        widgets::end_combo();
    }
    // Tested after the list, so the slider follows the format as it stands once a pick has been
    // handled.
    if (options.format == engine::ImageFormat::Jpeg) {
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr("Quality"));
        ImGui::SameLine();
        // The slider needs an int while the option is an 8-bit value, so it works on a copy that
        // is written back only when moved. AlwaysClamp also holds values typed into the slider to
        // 10 to 100, which fits the narrower type.
        int quality = options.jpeg_quality;
        ImGui::SetNextItemWidth(140);
        const bool moved = ImGui::SliderInt("##export-quality", &quality, 10, 100, "%d",
                                            ImGuiSliderFlags_AlwaysClamp);
        widgets::outline_drawn_frame("Slider");
        if (moved)
            options.jpeg_quality = static_cast<std::uint8_t>(std::clamp(quality, 10, 100));
    }
}

void export_image_rows(ExportOptions& options) {
    export_resolution_row(options.resolution);
    export_format_row(options);
    // Comes after the format row so that the note names the format as just chosen.
    export_faint(i18n::fill_placeholders(i18n::tr("One {f} file per page, named after the document."),
                                  {{"f", std::string(format_name(options.format))}}));
}

// "Exclude images smaller than" and its list of sizes, "No limit" first.
void export_min_size_row(std::uint32_t& min_image_size) {
    export_row_label("Exclude images smaller than");
    if (widgets::begin_combo("##export-min-size", "Exclude images smaller than",
                             export_min_size_text(min_image_size), 160)) {
        for (const std::uint32_t size : kMinImageSizes) {
            if (widgets::selectable(export_tagged(export_min_size_text(size), fmt::format("px{}", size)).c_str(),
                                    size == min_image_size))
                min_image_size = size;
        }
        widgets::end_combo();
    }
}

void export_all_images_rows(ExportOptions& options) {
    export_min_size_row(options.min_image_size);
    export_faint(i18n::tr("Each image once, named after the document and page. JPEG images are saved "
                   "unchanged; others as PNG."));
}

// "Export", usable only while the range holds a page of the document, and "Cancel"; either
// closes the dialog.
void export_action_row(const pages::PageRange& range, std::uint64_t page_count,
                       bool& export_clicked, bool& cancel_clicked) {
    // The range is resolved against the page count on every call, so Export follows both an edited
    // range and a changed document. Cancel carries no such condition.
    const bool any = !pages::range_pages(range, page_count).empty();
    const RowButton buttons[] = {{"Export", std::nullopt, any}, {"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        // The click is the button's index in the row, so Export must stay first in the array.
        export_clicked = *clicked == 0;
        cancel_clicked = true;
    }
}

}  // namespace

void export_body(ExportOptions& options, const engine::OpenDocument* doc, ExportKind kind,
                 DialogOutcome& outcome) {
    // A missing document counts as zero pages, which lets the rest of the body be drawn without
    // further null checks.
    const std::uint64_t page_count = doc != nullptr ? doc->page_count() : 0;
    switch (kind) {
    case ExportKind::Text: dialog_title("Export to Text"); break;
    case ExportKind::AllImages: dialog_title("Export All Images"); break;
    // Every kind but Text and AllImages is treated as an image export, here and in the switch
    // below; a new kind needs its own case in both, or it gets the image title and rows.
    default: dialog_title("Export to Image"); break;
    }
    switch (kind) {
    case ExportKind::Text:
        export_faint(i18n::tr("Plain text in reading order; pages are separated by form feeds."));
        break;
    case ExportKind::AllImages: export_all_images_rows(options); break;
    default: export_image_rows(options); break;
    }
    gap(6);
    heading(i18n::tr("Pages"), 12.5f);
    // The same range row as the page-decoration dialogs, subset included, on one line.
    pages::page_range_row(options.page_range, page_count);
    gap(12);
    // Drawn last, after the range row has had its chance to change options.page_range, so the
    // button is judged by the current range.
    export_action_row(options.page_range, page_count, outcome.export_, outcome.close);
}

}  // namespace folionix::ui::dialogs
