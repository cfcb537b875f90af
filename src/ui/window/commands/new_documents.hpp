#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "ui/commands/clipboard_content.hpp"

namespace folionix::ui {
struct AppCore;
}

// New documents made in memory from the clipboard and from images named at start-up.
// Each opens as an unsaved document in a new current tab; nothing is written to disk.
namespace folionix::ui::commands {

// Create PDF from clipboard: an image on the clipboard wins over text; the status line says
// what went wrong.
void pdf_from_clipboard(AppCore& app);

// Makes and opens "Clipboard.pdf" from the content; the failure text, if any.
std::optional<std::string> clipboard_to_pdf(AppCore& app, const ClipboardContent& content);

// Opens a PDF made in memory as an unsaved document in a new current tab; the failure text.
std::optional<std::string> open_created_pdf(AppCore& app, const std::string& name,
                                            cos::SharedBuffer bytes);

}  // namespace folionix::ui::commands
