#pragma once

#include <cstdint>
#include <optional>

#include "engine/session/open_document.hpp"
#include "ui/canvas/screen_geometry.hpp"

namespace folionix::settings {
struct App;
}  // namespace folionix::settings

// The Fill & Sign text tool: a click on a page opens a one-line box there, and the typed text
// becomes a typed-text mark when the box loses the focus.
namespace folionix::ui::canvas {

struct TabView;

// `press` is the primary press on the page area this frame, if any; it opens a new entry
// (replacing an open one) while the Fill & Sign text tool is chosen and `tool`, the base tool,
// is Select.
void fill_text_step(const settings::App& app, std::uint8_t tool, TabView& view,
                    const engine::OpenDocument& doc, std::optional<ScreenPoint> press);

}  // namespace folionix::ui::canvas
