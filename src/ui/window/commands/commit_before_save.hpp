#pragma once

#include <cstddef>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// Before a tab's document is saved: the paragraph being retyped on its page and an edit a
// gesture left queued become part of the document first, so that Save writes what the user
// sees. False when one of them could not be applied: the status line says why and the caller
// must not save (saving then would drop the typed text while reporting success).
bool commit_edits_before_save(AppCore& app, std::size_t tab);

}  // namespace folionix::ui::commands
