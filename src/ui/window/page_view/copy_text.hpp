#pragma once

#include <cstddef>
#include <cstdint>

// Copying a tab's selected text to the clipboard, and the one permission test of every copy out
// of a document.
namespace folionix::ui {
struct AppCore;

// True when text and images of the document may be copied; otherwise the status line says why.
bool copy_allowed(AppCore& app, std::uint64_t document_id);

// Hands the tab's selected text to the clipboard; true when it did.
bool copy_selected_text(AppCore& app, std::size_t tab);

}  // namespace folionix::ui
