// The field appearances a large form's opening left for later: completed on a thread, taken in
// as part of the opening, and made by a save that comes first.
#include <algorithm>

#include "engine/session/engine.hpp"
#include "forms/appearance_refresh.hpp"

namespace folionix::engine {

bool OpenDocument::owes_appearances() const {
    return appearances_owed && document && forms::need_appearances(*document);
}

bool OpenDocument::settle_appearances() {
    // A save copies the state it writes: it stays as it is until the save ends.
    if (!document || being_saved) return false;
    if (appearance_completion) {
        const std::shared_ptr<const AppearanceCompletion::Made> made =
            appearance_completion->finished();
        if (!made) return false;
        const bool of_this_state = appearance_completion->made_from(*document, state);
        appearance_completion.reset();
        if (of_this_state) {
            appearances_owed = false;
            fields_left_to_readers = made->kept;
            if (!made->document) return false;
            // What opening made is no change of the user's: a state that counted as unchanged
            // still does.
            const bool unchanged = state == unmodified_state;
            document = made->document->clone();
            state = next_state_serial();
            if (unchanged) unmodified_state = state;
            modified = state != unmodified_state;
            ++change_counter;
            if (made->bytes) {
                bytes_cache_ = made->bytes;
                bytes_cache_state_ = state;
            }
            refresh_derived();
            return true;
        }
        // The state changed meanwhile (an edit, an undo): its own completion starts below.
    }
    if (!owes_appearances()) {
        appearances_owed = false;
        return false;
    }
    appearance_completion = AppearanceCompletion::start(document->clone(), state);
    return false;
}

std::optional<cos::Document> OpenDocument::with_owed_appearances() const {
    if (!owes_appearances()) return std::nullopt;
    if (appearance_completion && appearance_completion->made_from(*document, state)) {
        const std::shared_ptr<const AppearanceCompletion::Made> made = appearance_completion->wait();
        if (!made->document) return std::nullopt;
        return made->document->clone();
    }
    return complete_state_appearances(document->clone()).document;
}

std::vector<std::uint64_t> Engine::settle_appearances() {
    std::vector<std::uint64_t> changed;
    for (OpenDocument& doc : documents)
        if (doc.settle_appearances()) changed.push_back(doc.id);
    return changed;
}

bool Engine::completing_appearances() const {
    return std::ranges::any_of(documents, [](const OpenDocument& doc) {
        return doc.appearance_completion != nullptr;
    });
}

}  // namespace folionix::engine
