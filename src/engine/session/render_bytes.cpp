// The bytes page renderers draw: the current state, with appearances drawn for comments that
// were stored without one.
#include <exception>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

Result<cos::SharedBuffer> OpenDocument::render_bytes() const {
    auto current = current_bytes();
    if (!current || !document)
        return current;
    // Saving keeps the state but gives it new bytes: a copy drawn from the old ones is dropped
    // rather than kept beside them.
    if (render_cache_ && render_cache_state_ == state && render_source_.lock() == *current)
        return render_cache_;
    render_cache_.reset();
    if (appearance_base_ != document->file_bytes) {
        appearance_cache_.clear();
        appearance_base_ = document->file_bytes;
    }
    cos::SharedBuffer drawn = *current;
    try {
        const std::vector<cos::ObjectId> candidates =
            content_watch_->appearance_candidates(*document, page_ids());
        if (auto copy = annot::draw_missing_appearances(*document, candidates, appearance_cache_)) {
            // A copy that can't be written only costs the drawn appearances; the page still shows.
            if (auto saved = cos::save_shared(*copy, cos::SaveOptions{})) drawn = std::move(*saved);
        }
    } catch (const std::exception&) {
        drawn = *current;
    }
    render_cache_ = drawn;
    render_cache_state_ = state;
    render_source_ = *current;
    return drawn;
}

}  // namespace folionix::engine
