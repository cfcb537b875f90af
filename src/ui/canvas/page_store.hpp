#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "annot/comment_list.hpp"
#include "annot/links/link_info.hpp"

namespace folionix::ui::canvas {

// What one revision of a document holds on each page (its links, its comments), read a page at
// a time when first asked and kept for the most recently read pages only. A large document has
// hundreds of thousands of annotations while a frame needs those of the few pages it draws:
// holding them all cost more than the file, and reading them all after every edit cost more
// than the edit.
template <class Item>
class PageStore {
  public:
    using List = std::shared_ptr<const std::vector<Item>>;
    using PageReader = std::function<std::vector<Item>(std::uint64_t page)>;

    // How many pages are kept at once: more than a zoomed-out view draws, so a frame never reads
    // a page twice, and a few MiB at most.
    static constexpr std::size_t kKeptPages = 256;

    PageStore() = default;
    explicit PageStore(PageReader read_page) : read_page_(std::move(read_page)) {}
    // A fixed list, as one revision would give it (tests and small documents); each item names
    // its page.
    explicit PageStore(std::vector<Item> items) {
        auto all = std::make_shared<const std::vector<Item>>(std::move(items));
        read_page_ = [all](std::uint64_t page) {
            std::vector<Item> on_page;
            for (const Item& item : *all) {
                if (item.page == page)
                    on_page.push_back(item);
            }
            return on_page;
        };
    }

    // The items of `page` in the order the reader gives them; held by the caller, so a later
    // read that drops the page from the store leaves them valid.
    List on_page(std::uint64_t page) const {
        const auto found = std::ranges::find(kept_, page, &std::pair<std::uint64_t, List>::first);
        if (found != kept_.end()) {
            std::rotate(found, found + 1, kept_.end());
            return kept_.back().second;
        }
        List items = std::make_shared<const std::vector<Item>>(read_page_ ? read_page_(page)
                                                                          : std::vector<Item>{});
        if (kept_.size() >= kKeptPages)
            kept_.erase(kept_.begin());
        kept_.emplace_back(page, items);
        return items;
    }

    // How many pages are held now.
    std::size_t kept_pages() const { return kept_.size(); }

  private:
    PageReader read_page_;
    // Oldest first; a page read again moves to the end.
    mutable std::vector<std::pair<std::uint64_t, List>> kept_;
};

// The links of each page in /Annots order.
using PageLinks = PageStore<annot::LinkInfo>;
// The comments of each page from the top edge down, as the comment list orders them.
using PageComments = PageStore<annot::Comment>;

}  // namespace folionix::ui::canvas
