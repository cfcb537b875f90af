#include "ui/canvas/render_state.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

PageImageState render_state(const DocumentTab& tab, std::uint64_t page) {
    if (const auto r = tab.page_renders.find(page);
        r != tab.page_renders.end() && r->second.texture)
        return ImageReady{page, r->second.texture->width, r->second.texture->height};
    if (const auto e = tab.render_errors.find(page); e != tab.render_errors.end())
        return ImageFailed{e->second};
    // Thumbnails, texts, grid cells and print pictures of the page are other images.
    constexpr std::uint64_t other_images =
        thumbnail_key_bit | text_key_bit | grid_key_bit | print_key_bit;
    const auto whole_page = [page](const RenderRequest& request) {
        return request.page == page && !request.tile && !request.text &&
               (request.key & other_images) == 0;
    };
    if (std::ranges::any_of(tab.render_requests, whole_page) ||
        std::ranges::any_of(tab.sent_requests, whole_page))
        return ImagePending{};
    return ImageNone{};
}

}  // namespace folionix::ui::canvas
