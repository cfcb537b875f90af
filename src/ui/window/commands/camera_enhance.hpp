#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace folionix::ui {
struct App;
}

// "Enhance camera image" from the page view: the photographed paper inside the frame drawn on a
// page is straightened, cleaned up and put in place of the page's picture as one revision; the
// camera tool then re-applies it with other settings and turns the page in quarter turns, keeping
// at most one enhancement and one rotation of its own in the history.
namespace folionix::ui::camera {

inline constexpr std::string_view kEnhanceUndoName = "Enhance camera image";
inline constexpr std::string_view kRotateUndoName = "Rotate page";

// Straightens the paper framed by `corners` (page space, in the frame's order: shown top-left,
// top-right, bottom-right, bottom-left) in the page's largest picture, cleans it up by mode and
// level and commits it in place of that picture as the revision "Enhance camera image". The
// error says why not; the document is then unchanged.
std::expected<void, std::string> enhance_camera_image(
    App& app, std::uint64_t document_id, std::uint64_t page,
    const std::array<std::array<double, 2>, 4>& corners, std::uint8_t mode, std::uint8_t level);

// The tab's framed photograph enhanced with the first settings; the camera tool opens on it.
void start_enhance(App& app, std::size_t tab);

// The tool's own revisions replaced by a fresh enhancement with its current settings and at most
// one rotation. When the history changed behind the tool, nothing is changed.
void apply(App& app, std::size_t tab);

// Turns the tool's page by a quarter turn (clockwise for +90) as an ordinary revision that the
// tool counts as its own.
void rotate(App& app, std::size_t tab, bool clockwise);

}  // namespace folionix::ui::camera
