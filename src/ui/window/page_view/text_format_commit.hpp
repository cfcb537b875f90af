#pragma once

#include <cstddef>

#include "ui/canvas/overlays/paragraph_editing.hpp"

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::panels {

// Commits the format bar's change of the open paragraph's selected characters as one "Edit text"
// edit on the document of tab `tab`. The paragraph becomes the tab's open one again whatever the
// outcome: after a commit with the applied format as the point its next change is measured
// from, read from the page again where it is next drawn (its place on screen is known only
// there); after a refusal with its format set back, so the refused change is not sent again each
// frame. True when the edit went in.
bool apply_text_format(AppCore& app, std::size_t tab, canvas::EditState editing);

}  // namespace folionix::ui::panels
