#pragma once

#include <cstddef>
#include <functional>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// Before a tab's document is saved: the paragraph being retyped on its page and an edit a
// gesture left queued become part of the document first, so that Save writes what the user
// sees. False when one of them could not be applied: the status line says why and the caller
// must not save (saving then would drop the typed text while reporting success). False too while
// the paragraph's text would run into the text below it: the user is asked first, and `again`
// (the save itself, when given) runs once they answered. Given `again`, the paragraph's commit
// may run on a worker (a long paragraph takes long to lay out): false then, and `again` runs once
// the commit is in the document; so too while an earlier edit of the document is still being
// made on a worker.
bool commit_edits_before_save(AppCore& app, std::size_t tab, std::function<void()> again = {});

}  // namespace folionix::ui::commands
