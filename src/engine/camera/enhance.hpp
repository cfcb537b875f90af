#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "cos/byte_buffer.hpp"
#include "engine/camera/page_picture.hpp"
#include "engine/camera/straighten.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "engine/error.hpp"
#include "engine/session/clock.hpp"
#include "render/page_engine.hpp"
#include "render/pdf_context.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

class Engine;
struct OpenDocument;

namespace camera {

inline constexpr const char* kEnhanceName = "Enhance camera image";
// The error of an enhancement given up because its result was no longer wanted.
inline constexpr const char* kEnhanceStopped = "stopped";

// Pixels per point to render a photographed page at: its pictures' own density (300 dpi when
// it has none) within 1 and 600 dpi, held to 40 megapixels.
float enhance_render_scale(const PageInfo& page, std::optional<float> density);

// The pixels per point of the sharpest picture drawn on the page, when it has one.
std::optional<float> picture_density(const OpenDocument& doc, std::uint64_t page);

// The straightened sheet cleaned in `mode` and encoded.
Result<PagePicture> clean_and_encode(const RgbPicture& straight, std::uint8_t mode,
                                     std::uint8_t strength);

// What an enhancement reads of the session, taken on the session's thread so that the drawing
// and cleaning up can run on any other: the page's current bytes, its pictures' density and the
// sheet's corners in the page's user space (y up, before rotation).
struct CameraPhoto {
    cos::SharedBuffer bytes;
    render::RenderSettings settings;
    PageInfo info;
    std::uint64_t page = 0;
    std::optional<float> density;
    Corners corners{};
};
Result<CameraPhoto> camera_photo(const Engine& engine, std::uint64_t document, std::uint64_t page,
                                 const Corners& corners);

// Replaces the page by its photographed sheet straightened, cleaned in `mode` at `strength`
// and made into a one-page picture PDF of the same physical size, as one undoable change
// "Enhance camera image". The corners are in the page's user space (y up, before rotation).
// On any failure the document is unchanged.
// A library function the program does not call; its tests keep it in working order.
Result<void> enhance_camera_image(Engine& engine, std::uint64_t document, std::uint64_t page,
                                  const Corners& corners, std::uint8_t mode, std::uint8_t strength,
                                  std::shared_ptr<render::PageEngine> page_engine);

// The same enhancement without the session, for a window that runs it on a worker and commits
// it later with put_enhanced_page: the page drawn from `photo`, straightened, cleaned up and
// encoded. `wanted`, when given, is asked before each step; once it says no, the work stops with
// kEnhanceStopped.
Result<EnhancedSheet> enhance_camera_image(const CameraPhoto& photo, std::uint8_t mode,
                                           std::uint8_t strength,
                                           std::shared_ptr<render::PageEngine> page_engine,
                                           const std::function<bool()>& wanted = {});

// Puts an enhanced sheet in place of the page, at the resolution the sheet had, as the one
// undoable change "Enhance camera image".
Result<void> put_enhanced_page(Engine& engine, std::uint64_t document, std::uint64_t page,
                               const EnhancedSheet& sheet);

// Pixels per point to look for a sheet's corners at: the longer side about 1200 pixels.
float corner_render_scale(const PageInfo& page);

}  // namespace camera

// The corners of the sheet photographed on a page, in the page's user space, as proposals for
// the corner handles; none when the page can't be drawn or no sheet is outlined.
std::optional<camera::Corners> detect_camera_page_corners(
    const Engine& engine, std::uint64_t document, std::uint64_t page,
    std::shared_ptr<render::PageEngine> page_engine);

}  // namespace folionix::engine
