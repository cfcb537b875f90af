#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "ui/dialogs/create_images.hpp"

namespace folionix::ui {
struct App;
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {
struct PageToolDialogs;
}  // namespace folionix::ui::dialogs

// What the page-tool dialogs start and what their confirmations do: the pickers that come
// before Replace Pages and Create PDF from images, and the pump's handlers of Replace Pages,
// the comment summary, images and Compare files.
namespace folionix::ui::dialogs {

// Replace pages: asks for the replacement PDF for the current tab; once it is read and opened,
// the Replace Pages dialog shows. "Open a document first" without a tab.
void choose_replacement(App& app);
// Stores the read replacement for the current tab and opens the dialog; the status line says
// "Couldn't use {name}: {e}" when the bytes are not a usable PDF.
void prepare_replace_pages(App& app, std::string name, cos::Bytes bytes);
// OK of Replace Pages: one undoable replacement when the document is as it was when the file
// was chosen; otherwise nothing changes and the status line says why.
void replace_from_dialog(AppCore& app, PageToolDialogs& tools);

// Create PDF from images: asks for image files, reads them and opens the dialog.
void pick_images_for_pdf(App& app);
// Opens the dialog for files already read; an empty list opens nothing.
void open_create_images(App& app, ImageFileList files);
// Create of that dialog: consumes the list and makes the new document.
void create_pdf_from_images(AppCore& app, PageToolDialogs& tools);

// Compare files: the chosen old document against the active one.
void compare_from_dialog(AppCore& app, const PageToolDialogs& tools);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::commands {

// Start-up with --create-images: reads the files in order and opens the Create PDF from images
// dialog with them; the first file that can't be read ends it with its failure text.
std::optional<std::string> images_to_pdf_from_paths(App& app, const std::vector<std::string>& paths);

}  // namespace folionix::ui::commands
