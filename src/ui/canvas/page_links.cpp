/*
 * Serves a page's links from a small store ordered by last use, calling the reader when the page
 * is not held.
 */
#include "ui/canvas/page_links.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

PageLinks::PageLinks(PageReader read_page) : read_page_(std::move(read_page)) {}

PageLinks::PageLinks(std::vector<annot::LinkInfo> links) {
    auto all = std::make_shared<const std::vector<annot::LinkInfo>>(std::move(links));
    read_page_ = [all](std::uint64_t page) {
        std::vector<annot::LinkInfo> on_page;
        for (const annot::LinkInfo& link : *all) {
            if (link.page == page) on_page.push_back(link);
        }
        return on_page;
    };
}

PageLinks::Links PageLinks::on_page(std::uint64_t page) const {
    const auto found = std::ranges::find(kept_, page, &std::pair<std::uint64_t, Links>::first);
    if (found != kept_.end()) {
        // Moves the entry to the end without disturbing the order of the rest, so the erase below
        // drops the page unused for longest.
        std::rotate(found, found + 1, kept_.end());
        return kept_.back().second;
    }
    // An empty result is stored too, which saves reading a page without links again.
    Links links = std::make_shared<const std::vector<annot::LinkInfo>>(
        read_page_ ? read_page_(page) : std::vector<annot::LinkInfo>{});
    if (kept_.size() >= kKeptPages) kept_.erase(kept_.begin());
    kept_.emplace_back(page, links);
    return links;
}

}  // namespace folionix::ui::canvas
