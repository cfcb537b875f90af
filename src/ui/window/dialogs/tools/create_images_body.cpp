/*
 * Asks how the pages made from already read image files are to be sized, then builds the PDF from
 * them. The body edits tools.create_images.options in place and reports the press through the
 * outcome flags. create_pdf_from_images later takes the files out of the same state and combines
 * them with those options, so the state must be kept until it has run.
 */
#include <imgui.h>

#include "engine/output/images_pdf.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/new_documents.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/files/file_actions.hpp"

// Create PDF from images: the files are chosen and read first; the dialog asks how the pages
// are sized and the pump makes the document.
namespace folionix::ui::dialogs {

namespace {

void image_note(std::string_view english) {
    ImGui::Indent(24);
    message(i18n::tr(english), theme::rgba(theme::palette().text_secondary));
    ImGui::Unindent(24);
}

// "Create" and "Cancel"; either closes the dialog, only Create makes the document.
void create_images_action_row(bool& create_clicked, bool& cancel_clicked) {
    const std::array<RowButton, 2> buttons{RowButton{"Create"}, RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        create_clicked = *clicked == 0;
        // Set for both buttons, as it is bound to the outcome's close flag: Create gives true and
        // true, Cancel gives false and true.
        cancel_clicked = true;
    }
}

}  // namespace

void create_images_body(PageToolDialogs& tools, DialogOutcome& outcome) {
    dialog_title("Create PDF from images");
    CreateImagesState& state = tools.create_images;
    // The files are the dialog's precondition; once they have been taken there is nothing to size,
    // and it closes without asking for a document.
    if (!state.files) {
        outcome.create_from_images = false;
        outcome.close = true;
        return;
    }
    CreateImagesOptions& options = state.options;
    widgets::label(i18n::fill_placeholders(i18n::tr("Selected image files: {count}"),
                                           {{"count", std::to_string(state.files->size())}}));
    gap(8);
    // The three choices share options.mode, each passing the value it stands for, so picking one
    // unpicks the others.
    widgets::choice_enum(tool_labelled("Use image resolution").c_str(), options.mode,
                         ImageResolution::FromImage);
    image_note("Use each image's embedded DPI; use 72 DPI when it is absent.");
    widgets::choice_enum(tool_labelled("Use 72 DPI (one point per pixel)").c_str(), options.mode,
                         ImageResolution::Fixed72);
    widgets::choice_enum(tool_labelled("Use custom DPI").c_str(), options.mode,
                         ImageResolution::Custom);
    ImGui::SameLine();
    // Evaluated after the choices above, so the field follows a choice made in this frame. The
    // matching EndDisabled must be reached on every path.
    ImGui::BeginDisabled(options.mode != ImageResolution::Custom);
    auto dpi = static_cast<float>(options.custom_dpi);
    // The translated unit becomes part of a printf-style format, so a percent sign in a
    // translation would have to be doubled.
    const std::string format = "%.0f" + std::string(i18n::tr(" DPI"));
    ImGui::SetNextItemWidth(120);
    // The drag works on a float copy; the stored double is written only on a change, and the clamp
    // keeps it within the limits whatever the widget hands back.
    if (widgets::drag_float("##custom_dpi", "Custom DPI", dpi, 1.0f,
                            static_cast<float>(image_dpi_min), static_cast<float>(image_dpi_max),
                            format.c_str()))
        options.custom_dpi = std::clamp<double>(dpi, image_dpi_min, image_dpi_max);
    ImGui::EndDisabled();
    message(i18n::tr("DPI sets the printed page size without resampling the image."),
            theme::rgba(theme::palette().text_secondary));
    gap(12);
    create_images_action_row(outcome.create_from_images, outcome.close);
}

void create_pdf_from_images(AppCore& app, PageToolDialogs& tools) {
    // Taking the list out empties the state, so a second call returns early instead of making the
    // same document twice, and a failure below doesn't put the files back. The local list must
    // live to the end, as the document's name is derived from it after the PDF is built.
    std::optional<ImageFileList> files =
        std::exchange(tools.create_images.files, std::nullopt);
    if (!files)
        return;
    std::vector<engine::ImageInput> images;
    for (const ImageFile& file : *files)
        images.push_back({file.name, file.bytes});
    auto pdf = engine::pdf_from_images(images, fixed_resolution(tools.create_images.options),
                                       app.engine.clock);
    if (!pdf) {
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", pdf.error().to_string()}});
        return;
    }
    // Here a returned string is the failure and nullopt means that the document opened, the
    // reverse of the usual reading of an optional.
    if (std::optional<std::string> failed =
            commands::open_created_pdf(app, images_document_name(*files), std::move(*pdf)))
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", *failed}});
}

}  // namespace folionix::ui::dialogs
