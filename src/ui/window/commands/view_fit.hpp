#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// Fit visible: renders the tab's current page small, finds its ink and zooms so that the ink
// fills the view's width, scrolled to its top-left corner. A blank page, or one not laid out
// yet, falls back to fit width. The error text: "no document" or the renderer's.
std::optional<std::string> fit_visible(AppCore& app, std::size_t tab);

}  // namespace folionix::ui::commands
