#pragma once

#include <cstddef>
#include <cstdint>

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::compare {

// Compares the chosen old file with the current tab's document, their words and how their pages
// look, on a "folionix-compare" worker whose progress card counts the pages and can cancel it.
// One comparison at a time: a second start while one runs only says so.
void run_compare(App& app, std::uint64_t old_document, float window_width);

// Takes the finished comparison: its differences are marked on the pages of both files, kept
// for the Compare panel, which is shown, and counted in the status line. A cancelled or failed
// one changes nothing but the status line; one whose files were closed meanwhile is dropped.
void poll_compare(App& app);

// What the Compare panel asks of the comparison shown.
enum class CompareAction : std::uint8_t { Select = 0, MarkAsComments, Report, Clear, SetSideBySide };

// Carries out a choice of the Compare panel: `value` is the difference chosen (Select) or 1 for
// side by side, 0 for the new file only (SetSideBySide).
void apply_compare_action(App& app, CompareAction action, std::size_t value);

}  // namespace folionix::ui::compare
