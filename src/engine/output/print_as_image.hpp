#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "cos/byte_buffer.hpp"
#include "engine/error.hpp"
#include "print/layout.hpp"
#include "render/page_engine.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

struct DocumentSnapshot;

// The resolution pages print at as pictures, whatever is asked (NaN counts as too low).
inline constexpr double kMinImagePrintDpi = 72;
inline constexpr double kMaxImagePrintDpi = 600;

// A new PDF holding one picture per listed page (0-based, in that order) and nothing else:
// each page drawn at the asked resolution, within the drawing caps, on white, in grey when asked.
// Every picture is placed at the resolution it was drawn at, so each page keeps its size.
// `annotations` is passed to the renderer. Reads only the snapshot.
Result<cos::Bytes> print_as_image(const DocumentSnapshot& snapshot,
                                  const render::RenderSettings& settings,
                                  std::span<const std::uint64_t> pages,
                                  const print::ImagePrintOptions& options, bool annotations,
                                  std::shared_ptr<render::PageEngine> page_engine);

// The print layout of the picture PDF made of `layout`'s distinct pages in order of first use:
// its pages renumbered to their places in that list, its printed areas moved with them, comments
// already drawn into the pictures, no pictures asked for again.
print::Layout layout_for_pictures(const print::Layout& layout,
                                  std::vector<std::uint64_t>& distinct_pages);

}  // namespace folionix::engine
