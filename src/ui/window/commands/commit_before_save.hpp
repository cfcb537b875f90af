#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// How a command that writes out or hands on a document finds it: ready, the user's edits in it;
// later, `again` (the command itself) running once they are in or the user answered; refused, an
// edit could not be applied (the status line says why).
enum class Settled : std::uint8_t { Ready, Later, Refused };

// Before a tab's document is saved, printed, signed or handed to a tool: the paragraph being
// retyped on its page and an edit a gesture left queued become part of the document first, so
// that the command takes what the user sees. Refused when one of them could not be applied: the
// caller must not go on (saving then would drop the typed text while reporting success). Later
// while the paragraph's text would run into the text below it: the user is asked first, and
// `again` runs once they answered. Given `again`, the paragraph's commit may run on a worker (a
// long paragraph takes long to lay out): Later then, `again` running once the commit is in the
// document; so too while an earlier edit of the document is still being made on a worker.
// Without `again` the commit is made on the window's thread. `tab` need not be the active one:
// the commit is made on its document, and it comes to the front only to ask.
Settled settle_edits(AppCore& app, std::size_t tab, std::function<void()> again = {});

// settle_edits, true when Ready.
bool commit_edits_before_save(AppCore& app, std::size_t tab, std::function<void()> again = {});

// settle_edits for a command on `document`, found by its tab (Ready when no tab shows it). The
// command's state must be in `again` by value: `again` runs later, once the document's tab is
// found still open (the dialog it came from may have closed meanwhile). The paragraph left open
// on a tab behind the active one goes in as well, made on that tab's document without bringing
// it to the front, unless the user must first answer for it.
Settled settle_document(AppCore& app, std::uint64_t document,
                        std::function<void(AppCore&)> again);

}  // namespace folionix::ui::commands
