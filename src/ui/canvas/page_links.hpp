#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "annot/links/link_info.hpp"

namespace folionix::ui::canvas {

// The links of one revision of a document, read a page at a time when first asked and kept for
// the most recently read pages only. A large document has hundreds of thousands of links while a
// frame needs those of the few pages it draws; holding them all cost more than the file itself.
class PageLinks {
public:
    using Links = std::shared_ptr<const std::vector<annot::LinkInfo>>;
    using PageReader = std::function<std::vector<annot::LinkInfo>(std::uint64_t page)>;

    // How many pages' links are kept at once: more than a zoomed-out view draws, so a frame
    // never reads a page twice, and a few MiB at most.
    static constexpr std::size_t kKeptPages = 256;

    PageLinks() = default;
    explicit PageLinks(PageReader read_page);
    // A fixed list of links, as one revision would give them (tests and small documents).
    explicit PageLinks(std::vector<annot::LinkInfo> links);

    // The links of `page` in the page's /Annots order; held by the caller, so a later read
    // that drops the page from the store leaves them valid.
    Links on_page(std::uint64_t page) const;
    // How many pages' links are held now.
    std::size_t kept_pages() const { return kept_.size(); }

private:
    PageReader read_page_;
    // Oldest first; a page read again moves to the end.
    mutable std::vector<std::pair<std::uint64_t, Links>> kept_;
};

}  // namespace folionix::ui::canvas
