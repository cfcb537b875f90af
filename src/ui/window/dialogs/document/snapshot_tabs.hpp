#pragma once

#include <cstdint>

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// Earlier states of the current document in tabs of their own, marked as snapshots: the bar
// above their pages says what they show, and the same bytes are shown again in their tab.
namespace folionix::ui::sign_ui {

// Saved revision `n` (from 1) of the current document.
void open_revision(AppCore& app, std::uint64_t n);

// The first `signed_length` bytes of the current document's file, what a signature of
// `revision` covers.
void open_signed_version(AppCore& app, std::uint64_t signed_length, std::uint64_t revision);

}  // namespace folionix::ui::sign_ui
