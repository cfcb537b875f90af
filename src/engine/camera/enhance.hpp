#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/camera/straighten.hpp"
#include "engine/document/page_info.hpp"
#include "engine/error.hpp"
#include "render/page_engine.hpp"

namespace folionix::engine {

class Engine;

namespace camera {

inline constexpr const char* kEnhanceName = "Enhance camera image";

// Pixels per point to render a photographed page at: its pictures' own density (300 dpi when
// it has none) within 1 and 600 dpi, held to 40 megapixels.
float enhance_render_scale(const PageInfo& page, std::optional<float> density);

// Replaces the page by its photographed sheet straightened, cleaned in `mode` at `strength`
// and made into a one-page picture PDF of the same physical size, as one undoable change
// "Enhance camera image". The corners are in the page's user space (y up, before rotation).
Result<void> enhance_camera_image(Engine& engine, std::uint64_t document, std::uint64_t page,
                                  const Corners& corners, std::uint8_t mode, std::uint8_t strength,
                                  std::shared_ptr<render::PageEngine> page_engine);

// Pixels per point to look for a sheet's corners at: the longer side about 1200 pixels.
float corner_render_scale(const PageInfo& page);

}  // namespace camera

// The corners of the sheet photographed on a page, in the page's user space, as proposals for
// the corner handles; none when the page can't be drawn or no sheet is outlined.
std::optional<camera::Corners> detect_camera_page_corners(
    const Engine& engine, std::uint64_t document, std::uint64_t page,
    std::shared_ptr<render::PageEngine> page_engine);

}  // namespace folionix::engine
