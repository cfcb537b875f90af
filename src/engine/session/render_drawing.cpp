#include "engine/session/render_drawing.hpp"

#include <exception>
#include <thread>

#include "cos/incremental_save.hpp"
#include "cos/save_options.hpp"
#include "forms/appearance_refresh.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::engine {

bool RenderDrawing::holds(const cos::SharedBuffer& current, std::uint64_t state) const {
    // Saving keeps the state but gives it new bytes: a drawing of the old ones doesn't count.
    return slot_.state == state && slot_.source.lock() == current;
}

std::optional<cos::SharedBuffer> RenderDrawing::finished(const cos::SharedBuffer& current,
                                                         std::uint64_t state) {
    std::lock_guard lock(mutex_);
    if (!holds(current, state))
        return std::nullopt;
    return slot_.drawn;
}

bool RenderDrawing::under_way(const cos::SharedBuffer& current, std::uint64_t state) {
    std::lock_guard lock(mutex_);
    return holds(current, state) && slot_.under_way;
}

bool RenderDrawing::claim(const cos::SharedBuffer& current, std::uint64_t state) {
    if (holds(current, state))
        return false;
    // The last state's drawing is let go before the next is made: a copy of a large file.
    slot_ = Slot{state, current, std::nullopt, true};
    return true;
}

void RenderDrawing::finish(std::uint64_t state, const cos::SharedBuffer& current,
                           cos::SharedBuffer drawn) {
    {
        std::lock_guard lock(mutex_);
        // Another state may have claimed the slot meanwhile: this drawing is then not wanted.
        if (holds(current, state)) {
            slot_.drawn = std::move(drawn);
            slot_.under_way = false;
        }
    }
    finished_changed_.notify_all();
}

void RenderDrawing::start(const cos::SharedBuffer& current, std::uint64_t state,
                          const MakeInput& make) {
    {
        std::lock_guard lock(mutex_);
        if (!claim(current, state))
            return;
    }
    try {
        std::thread(platform::counted_worker([self = shared_from_this(), input = make()] {
            self->finish(input.state, input.current, self->draw(input));
        })).detach();
    } catch (const std::exception&) {
        // No thread to be had: the state is drawn now, as if waited for.
        const DrawingInput input = make();
        finish(state, current, draw(input));
    }
}

cos::SharedBuffer RenderDrawing::wait(const cos::SharedBuffer& current, std::uint64_t state,
                                      const MakeInput& make) {
    std::unique_lock lock(mutex_);
    if (claim(current, state)) {
        lock.unlock();
        cos::SharedBuffer drawn = draw(make());
        finish(state, current, drawn);
        return drawn;
    }
    finished_changed_.wait(lock, [&] { return !holds(current, state) || !slot_.under_way; });
    if (holds(current, state) && slot_.drawn)
        return *slot_.drawn;
    lock.unlock();
    // Another state took the slot meanwhile: this one is drawn apart.
    return draw(make());
}

cos::SharedBuffer RenderDrawing::draw(const DrawingInput& input) {
    std::lock_guard lock(appearance_mutex_);
    if (appearance_base_ != input.file_bytes) {
        appearance_cache_.clear();
        appearance_base_ = input.file_bytes;
    }
    try {
        // The watch keeps each page's candidates and reads again only the pages an edit
        // touched; walking every page's annotations here takes seconds on a large file.
        const std::vector<cos::ObjectId> candidates =
            input.watch->appearance_candidates(input.document, input.page_ids);
        std::optional<cos::Document> copy =
            annot::draw_missing_appearances(input.document, candidates, appearance_cache_);
        if (!input.fields_left_to_readers.empty()) {
            if (!copy) copy = input.document.clone();
            // A field that can't be drawn here keeps what the file has; the rest still show.
            (void)forms::draw_shown_values(*copy, input.fields_left_to_readers);
        }
        if (copy) {
            // A copy that can't be written only costs the drawn appearances; the page still shows.
            if (auto saved = cos::save_shared(*copy, cos::SaveOptions{}))
                return std::move(*saved);
        }
    } catch (const std::exception&) {
    }
    return input.current;
}

}  // namespace folionix::engine
