#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "engine/document/page_info.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

// The page list of a document state and the objects it was read from, so that the next state
// (a commit, undo or redo) reuses it unless one of those objects differs; when only page
// dictionaries differ, their entries alone are made again. Rereading the list walks every page
// object, which on a large file costs far more than the edit itself.
class PageListWatch {
public:
    // Brings `pages` to the page list of `document`: left as it is when nothing it was read from
    // has changed since, else mended or read anew. `pages` must be the list the last call left;
    // the watch keeps no copy of its own (a large file's list is big), and one of another length
    // is read anew.
    void refresh(const cos::Document& document, std::vector<PageInfo>& pages);

    // Forgets the kept list; the next call reads anew.
    void clear();

private:
    enum class Verdict { Same, Pages, Reread };

    // How `document` differs from the kept state; for Pages, the page dictionaries that changed.
    Verdict compare(const cos::Document& document, std::vector<std::uint32_t>& changed_pages) const;
    void watch(const cos::Document& document, const std::vector<pages::Page>& read);
    void watch_tree(const cos::Document& document, std::uint32_t root);
    bool update_pages(const cos::Document& document, const std::vector<std::uint32_t>& numbers,
                      std::vector<PageInfo>& pages);

    // The tables below are sorted by object number, one allocation each: a large file has one
    // entry per page in three of them, and node-based tables of that size, allocated while the
    // page walk's scratch is freed around them, pinned megabytes of otherwise free heap.
    using NumberPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    std::optional<cos::DocumentStamp> stamp_;  // the state the list was read from
    std::vector<std::uint32_t> watched_;
    std::size_t listed_ = 0;  // how many pages the last call left in the caller's list
    NumberPairs index_of_;     // page number → entry
    NumberPairs walk_parent_;  // page number → its node
    NumberPairs node_parent_;  // node → node above, 0: root
    // Each page listed once under one node: a changed page dictionary can be mended alone.
    bool pages_alone_ = false;
};

}  // namespace folionix::engine
