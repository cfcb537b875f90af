#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/camera/enhance.hpp"
#include "ui/bars/camera_job.hpp"

namespace folionix::ui {
struct AppCore;
}

// "Enhance camera image" from the page view: the photographed paper inside the frame drawn on a
// page is straightened, cleaned up and put in place of the page's picture as one revision; the
// camera tool then re-applies it with other settings and turns the page in quarter turns, keeping
// at most one enhancement and one rotation of its own in the history.
namespace folionix::ui::camera {

inline constexpr std::string_view kEnhanceUndoName = "Enhance camera image";
inline constexpr std::string_view kRotateUndoName = "Rotate page";

// The interface thread only finds the picture and commits the result; drawing the page,
// straightening, cleaning up and encoding (the session's `engine::camera::enhance_camera_image`
// in its worker form) run on a worker, whose result the next frames pick up.

// Both worker sides ask `wanted` before each step (draw, straighten, clean up, encode) and give
// up with `kEnhanceStopped` once the result is no longer wanted.
inline constexpr std::string_view kEnhanceStopped = engine::camera::kEnhanceStopped;

// Worker side of a re-application: the straightened photograph cleaned up afresh and encoded.
EnhanceResult clean_and_encode(const std::shared_ptr<const StraightPhoto>& straight,
                               std::uint8_t mode, std::uint8_t level, const StillWanted& wanted);

// Sets the tab's camera frame, before it is first drawn on the current page, on the corners of
// the sheet found in the page's picture, or 5 % in from the page's edges when none is found.
void propose_frame(AppCore& app, std::size_t tab);

// Takes the tabs' finished enhancements: a stale one is dropped (the document moved on, or the
// bar's settings did), a fresh one is committed as one revision.
void poll_enhancements(AppCore& app);

// The tab's framed photograph enhanced with the first settings; the camera tool opens on it when
// the worker's result arrives.
void start_enhance(AppCore& app, std::size_t tab);

// Starts a fresh enhancement with the tool's current settings; when it arrives, the tool's own
// revisions are replaced by it and at most one rotation. When the history changed behind the
// tool, nothing is changed.
void apply(AppCore& app, std::size_t tab);

// Turns the tool's page by a quarter turn (clockwise for +90) as an ordinary revision that the
// tool counts as its own.
void rotate(AppCore& app, std::size_t tab, bool clockwise);

}  // namespace folionix::ui::camera
