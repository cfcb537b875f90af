#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/app_state.hpp"

namespace folionix::ui::canvas {

// The stored record of the tab a frame draws, found again at each use. A command run during the
// frame may add a tab, and the list then moves every record: a reference held across the frame
// would point into the old storage, so none is held.
class StoredTab {
public:
    StoredTab(std::vector<settings::DocumentTab>& tabs, std::size_t index)
        : tabs_(tabs), index_(index), document_id_(tabs[index].document_id) {}

    std::uint64_t document_id() const { return document_id_; }

    // The record while the tab still shows its document; none once a command closed the tab or
    // gave it another. Use it at once: the next command may move it.
    settings::DocumentTab* get() const {
        if (index_ >= tabs_.size() || tabs_[index_].document_id != document_id_) return nullptr;
        return &tabs_[index_];
    }
    // Where the record stands while get() finds it.
    std::size_t index() const { return index_; }

private:
    std::vector<settings::DocumentTab>& tabs_;
    std::size_t index_;
    std::uint64_t document_id_;
};

}  // namespace folionix::ui::canvas
