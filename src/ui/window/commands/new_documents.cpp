/*
 * Makes PDFs in memory and opens them as new documents. pdf_from_clipboard chooses the clipboard
 * content, clipboard_to_pdf turns it into PDF bytes, and open_created_pdf opens those bytes and
 * installs the result in the app. The two later steps return a failure text, or nothing on
 * success, and pdf_from_clipboard puts that text on the status line.
 */
#include "ui/window/commands/new_documents.hpp"

#include <imgui.h>

#include <array>
#include <filesystem>

#include <fmt/format.h>

#include "engine/output/file_to_pdf.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "jobs/whole_file.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui::commands {

namespace {

std::optional<std::string> desktop_clipboard_text() {
    // GLFW's clipboard through the toolkit; without a toolkit context there is no clipboard.
    if (ImGui::GetCurrentContext() == nullptr) return std::nullopt;
    const char* text = ImGui::GetClipboardText();
    if (text == nullptr) return std::nullopt;
    // Copied at once, since the toolkit owns the buffer and may reuse it at the next clipboard
    // call.
    return std::string(text);
}

// There are three outcomes: a picture, an empty optional when there is none, and an error when
// reading failed. A reader set in command_state takes the place of xclip.
std::expected<std::optional<ClipboardImage>, std::string> clipboard_image(AppCore& app) {
    const ClipboardReaders& readers = app.command_state.clipboard;
    return readers.image ? readers.image() : read_clipboard_image_with_xclip();
}

std::optional<std::string> clipboard_text(AppCore& app) {
    const ClipboardReaders& readers = app.command_state.clipboard;
    return readers.text ? readers.text() : desktop_clipboard_text();
}

std::expected<cos::SharedBuffer, std::string> one_image_pdf(AppCore& app, std::string name,
                                                            engine::SharedBytes bytes) {
    const std::array<engine::ImageInput, 1> images{engine::ImageInput{std::move(name), bytes}};
    // None: the picture's own resolution.
    auto pdf = engine::pdf_from_images(images, std::nullopt, app.engine.clock);
    if (!pdf) return std::unexpected(pdf.error().to_string());
    return std::move(*pdf);
}

}  // namespace

std::optional<std::string> open_created_pdf(AppCore& app, const std::string& name,
                                            cos::SharedBuffer bytes) {
    auto opened = engine::Engine::open(app.engine.open_options(), name, std::nullopt,
                                       std::move(bytes), std::nullopt);
    if (!opened) return opened.error().to_string();
    // A new document has no file yet: it counts as unsaved, so closing asks and Save asks for
    // a name.
    opened->modified = true;
    ++opened->change_counter;
    // The fields above must be set before this move, which gives the document away.
    app.install_document(std::move(*opened));
    return std::nullopt;
}

std::optional<std::string> clipboard_to_pdf(AppCore& app, const ClipboardContent& content) {
    const std::string name = "Clipboard.pdf";
    if (const auto* image = std::get_if<ClipboardImage>(&content)) {
        auto png = clipboard_image_png(*image);
        if (!png) return png.error();
        auto pdf = one_image_pdf(app, "Clipboard.png", engine::share_bytes(std::move(*png)));
        if (!pdf) return pdf.error();
        return open_created_pdf(app, name, std::move(*pdf));
    }
    // The picture case has returned above, so the text is what remains; std::get would throw if
    // the variant held anything else.
    const std::string& text = std::get<std::string>(content);
    auto pdf = engine::user_text_pdf("Clipboard", text, app.engine.clock);
    if (!pdf) return pdf.error().to_string();
    return open_created_pdf(app, name, std::move(*pdf));
}

void pdf_from_clipboard(AppCore& app) {
    auto image = clipboard_image(app);
    std::optional<ClipboardContent> content;
    // The first test asks whether reading worked, the second whether it found a picture. A failed
    // read doesn't end the command yet, because visible text can still be used.
    if (image && *image) {
        content = std::move(**image);
    } else if (std::optional<std::string> text = clipboard_text(app); text && has_visible_text(*text)) {
        content = std::move(*text);
    } else if (!image) {
        // The image could not be read and there is no text to fall back on: say why.
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", image.error()}});
        return;
    }
    // Text that has_visible_text turns down ends here too, provided the picture read did not fail.
    if (!content) {
        app.set_status_tr("The clipboard has no image or text");
        return;
    }
    if (std::optional<std::string> failed = clipboard_to_pdf(app, *content))
        app.set_status_with("Couldn't create a PDF: {e}", {{"e", *failed}});
}

}  // namespace folionix::ui::commands
