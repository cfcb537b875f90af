#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/page_text.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_cache.hpp"

// Turns what a tab's renderer has finished into textures and page texts, a bounded amount per
// frame so that a burst of finished renders never stalls the interface.
namespace folionix::ui::canvas {

// At most this much is taken per tab and frame; the limits of bytes and time are tested after a
// result is applied, so one large image always gets through.
inline constexpr int results_per_tab_frame = 8;
inline constexpr int results_per_tab_frame_inline = 1;  // the renderer works on this thread
inline constexpr std::uint64_t texture_bytes_per_frame = std::uint64_t{16} << 20;
inline constexpr double intake_seconds_per_frame = 0.004;
// A render this slow marks its page as slow.
inline constexpr std::uint32_t slow_render_ms = 500;

struct RenderResult {
    std::vector<std::uint32_t> pixels;  // RGBA, premultiplied, rows from the top
    std::optional<std::string> error;
    RenderRequest request;
    std::shared_ptr<const render::PageText> page_text;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t render_ms = 0;
};

// The renderer as the intake sees it.
class RenderResultSource {
  public:
    virtual ~RenderResultSource() = default;
    virtual std::optional<RenderResult> next_result() = 0;
    virtual bool is_inline() const = 0;
};

// The toolkit's side: textures, the clock and repaints.
class TextureSink {
  public:
    virtual ~TextureSink() = default;
    // Takes the pixels over; the texture is freed when the last reference goes.
    virtual TextureRef create_texture(const std::string& name, std::vector<std::uint32_t> pixels,
                                      std::uint32_t width, std::uint32_t height) = 0;
    virtual std::uint32_t max_texture_side() const = 0;
    virtual double now_seconds() const = 0;
    virtual void request_repaint() = 0;
};

void take_render_results(DocumentTab& tab, RenderResultSource& source, TextureSink& sink);

// Greys an image in place; colour channels are premultiplied by alpha.
void greyscale_image(std::vector<std::uint32_t>& pixels);

// Brings the find hits of one page up to date after its text arrived (or failed: no text).
void update_find_hits(DocumentTab& tab, std::uint64_t page,
                      const std::shared_ptr<const render::PageText>& text);

}  // namespace folionix::ui::canvas
