#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/camera/page_picture.hpp"
#include "engine/camera/straighten.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "engine/error.hpp"
#include "engine/session/clock.hpp"
#include "render/page_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

class Engine;
struct OpenDocument;

namespace camera {

inline constexpr const char* kEnhanceName = "Enhance camera image";

// Pixels per point to render a photographed page at: its pictures' own density (300 dpi when
// it has none) within 1 and 600 dpi, held to 40 megapixels.
float enhance_render_scale(const PageInfo& page, std::optional<float> density);

// The pixels per point of the sharpest picture drawn on the page, when it has one.
std::optional<float> picture_density(const OpenDocument& doc, std::uint64_t page);

// The sheet cut out of the page drawn at enhance_render_scale, straight.
Result<StraightPage> straighten_page(render::PdfContext& context, const PageInfo& info,
                                     std::uint64_t page, std::optional<float> density,
                                     const Corners& corners);

// The straightened sheet cleaned in `mode` and encoded.
Result<PagePicture> clean_and_encode(const RgbPicture& straight, std::uint8_t mode,
                                     std::uint8_t strength);

// The change that puts the picture, as a one-page PDF at `dpi`, in place of the page.
Result<EditOp> page_replacement(std::uint64_t page, const PagePicture& picture, double dpi,
                                const Clock& clock);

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
