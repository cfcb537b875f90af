// The field appearances a large form's opening left for later: completed on a thread, taken in
// as part of the opening, and made by a save that comes first.
#include <algorithm>

#include "engine/session/engine.hpp"
#include "forms/appearance_refresh.hpp"

namespace folionix::engine {

bool OpenDocument::owes_appearances() const {
    return appearances_owed && document && forms::need_appearances(*document);
}

void OpenDocument::take_made_appearances(const AppearanceCompletion::Made& made) {
    // What opening made is no change of the user's: a state that counted as unchanged still
    // does.
    const bool unchanged = state == unmodified_state;
    document = made.document->clone();
    state = next_state_serial();
    if (unchanged) unmodified_state = state;
    modified = state != unmodified_state;
    ++change_counter;
    if (made.bytes) {
        bytes_cache_ = made.bytes;
        bytes_cache_state_ = state;
    }
    fields_read = made.fields;
    fields_read_state = made.fields ? state : 0;
    // Only fields drawn from their values got appearances: no signature field changed.
    refresh_read(false);
}

bool OpenDocument::settle_appearances() {
    // A save copies the state it writes, a change on a worker the state it starts from: either
    // stays as it is until it ends.
    if (!document || held()) return false;
    if (appearance_completion) {
        const std::shared_ptr<const AppearanceCompletion::Made> made =
            appearance_completion->finished();
        if (made) {
            const bool of_this_state = appearance_completion->made_from(*document, state);
            appearance_completion.reset();
            if (of_this_state) {
                appearances_owed = false;
                owed_pages_made.clear();
                page_completion.reset();
                fields_left_to_readers = made->kept;
                if (!made->document) return false;
                take_made_appearances(*made);
                return true;
            }
            // The state changed meanwhile (an edit, an undo): its own completion starts below.
        }
    }
    if (!owes_appearances()) {
        appearances_owed = false;
        owed_pages_made.clear();
        page_completion.reset();
        return false;
    }
    const bool changed = settle_shown_page();
    // The page shown first: the whole completion starts from the state that has it.
    if (!appearance_completion && !page_completion)
        appearance_completion = AppearanceCompletion::start(document->clone(), state);
    return changed;
}

namespace {

// The pages one page completion makes at most. A view zoomed far out holds many: those nearest
// the shown page come in without waiting for the farthest, which follow in the next one.
constexpr std::size_t kPagesMadeTogether = 8;

}  // namespace

bool OpenDocument::settle_shown_page() {
    if (page_completion) {
        const std::shared_ptr<const AppearanceCompletion::Made> made = page_completion->finished();
        if (!made) return false;
        const bool of_this_state = page_completion->made_from(*document, state);
        page_completion.reset();
        if (of_this_state) {
            // Also when nothing was drawn (no field there, or none a face draws whole): the pages
            // are not asked for again.
            owed_pages_made.insert(owed_pages_made.end(), page_completion_of.begin(),
                                   page_completion_of.end());
            for (const std::string& name : made->kept)
                if (std::ranges::find(fields_left_to_readers, name) == fields_left_to_readers.end())
                    fields_left_to_readers.push_back(name);
            if (made->document) {
                // The whole completion under way makes these appearances too, from the same
                // values: what it makes stands for the state taken in as well.
                const bool follows =
                    appearance_completion && appearance_completion->made_from(*document, state);
                take_made_appearances(*made);
                if (follows) appearance_completion->also_for(*document, state);
                return true;
            }
        }
    }
    // The shown page, then the others in view nearest it first; a page moved since the window
    // told is found by its index all the same until the next frame tells again.
    std::vector<std::uint64_t> wanted;
    std::vector<cos::ObjectId> wanted_of;
    const auto want = [&](std::uint64_t index) {
        if (index >= pages.size() || wanted.size() == kPagesMadeTogether) return;
        const cos::ObjectId page = pages[index].id;
        if (std::ranges::find(owed_pages_made, page) != owed_pages_made.end() ||
            std::ranges::find(wanted_of, page) != wanted_of.end())
            return;
        wanted.push_back(index);
        wanted_of.push_back(page);
    };
    want(shown_page);
    for (const std::uint64_t index : pages_in_view) want(index);
    if (wanted.empty()) return false;
    page_completion = AppearanceCompletion::start(document->clone(), state, std::move(wanted));
    page_completion_of = std::move(wanted_of);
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
        return doc.appearance_completion != nullptr || doc.page_completion != nullptr;
    });
}

}  // namespace folionix::engine
