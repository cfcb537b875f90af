#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "render/page_job.hpp"
#include "render/renderer.hpp"

// The document tab's page view, kept small until the page view proper replaces it: pages stacked
// in one column at fit-width zoom, each drawn from a texture once its render arrives.
namespace folionix::ui {
struct App;
}

namespace folionix::ui::canvas {

// A page image uploaded for drawing. The window owns the toolkit's textures; the view only
// holds their names and sizes, released through `release_texture`.
struct PageTexture {
    std::uintptr_t id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 0;  // the render scale it was made at
};

enum class PageState : std::uint8_t { Pending, Ready, Failed };

struct PageView {
    std::unique_ptr<render::Renderer> renderer;
    std::map<std::uint64_t, PageTexture> textures;
    std::map<std::uint64_t, std::string> errors;
    std::vector<render::PageJob> wanted;  // last list handed to the renderer
    std::vector<render::PageJob> frame_wanted;  // this frame's wishes, rebuilt while drawing
    float scroll = 0;  // top of the view, in view pixels
    std::optional<float> scroll_to;  // asked for by the frame; applied when next drawn
    float zoom = 1;    // pixels per page point
    bool drawn = false;

    ~PageView();
    PageState state(std::uint64_t page) const;
};

// Gap between pages and the margin around them, in points.
inline constexpr float page_gap = 14;
inline constexpr float page_margin = 20;
// Pages before and after the shown ones that keep their images.
inline constexpr std::uint64_t kept_neighbours = 2;
// Results taken from a renderer per frame.
inline constexpr int results_per_frame = 8;

// Vertical layout: the top of each page and the total height, for pages of these sizes at this
// zoom.
struct ColumnLayout {
    std::vector<float> tops;
    float total_height = 0;
};
ColumnLayout column_layout(const std::vector<std::pair<float, float>>& sizes, float zoom);
// The pages whose extent meets [top, bottom), nearest the top first.
std::vector<std::uint64_t> visible_pages(const ColumnLayout& layout,
                                         const std::vector<std::pair<float, float>>& sizes,
                                         float zoom, float top, float bottom);

// Uploads pixels as a texture and frees one; installed by the window (tests leave fakes).
struct TextureHooks {
    std::uintptr_t (*upload)(const std::uint32_t* rgba, std::uint32_t width,
                             std::uint32_t height) = nullptr;
    void (*release)(std::uintptr_t id) = nullptr;
};
void set_texture_hooks(TextureHooks hooks);
void release_texture(std::uintptr_t id);

// The page view of the document at `tab`, drawn into the current toolkit region of the given
// size; records the pages it wants.
void document_view(App& app, std::size_t tab, float width, float height);

// After the frame's drawing: hands each drawn view's wanted pages to its renderer and takes
// finished results (at most `results_per_frame` per view). True while renders are outstanding or
// a result arrived that the next frame must draw.
bool schedule_renders(App& app);

// The view of a document, made with its renderer on first use.
PageView& page_view_for(App& app, std::uint64_t document_id);

}  // namespace folionix::ui::canvas
