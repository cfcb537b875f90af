/*
 * Reduces the combine workspace's state to plain values for a snapshot: the previewed page, the
 * positions of expanded files and one picture state per file. Both views that report pictures go
 * through `picture_state`, which looks in the thumbnail cache first and in the job list after it.
 * The state comes in const and pictures are only looked up, so taking a snapshot starts no
 * rendering.
 */
#include "ui/combine/automation_views.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "ui/combine/preview_page.hpp"
#include "ui/records/record_helpers.hpp"

namespace folionix::ui::control {

namespace {

// The picture's state in the debug form the page view's render states are written in; its
// page is the 0-based page the picture was made of.
RenderStateText picture_state(const combine::Thumbnails& thumbnails,
                              const combine::ThumbnailKey& key,
                              const combine::ThumbnailSource& source) {
    const auto found = thumbnails.cache.find(key);
    // The key alone is not enough: the source (bytes, revision and page) must match too. A picture
    // left from before a refresh is therefore passed over, and the job list decides between
    // "Pending" and "None".
    if (found != thumbnails.cache.end() && found->second.source == source) {
        if (found->second.texture)
            return debug_print(PageImageState{ImageReady{source.page,
                                                         found->second.texture->width,
                                                         found->second.texture->height}});
        // A cached entry without a texture counts as a failure; if it holds no error text, the
        // message is empty.
        return debug_print(PageImageState{ImageFailed{found->second.error.value_or("")}});
    }
    const bool pending = std::ranges::any_of(thumbnails.jobs, [&](const combine::ThumbnailJob& job) {
        return job.key == key && job.source == source;
    });
    return debug_print(pending ? PageImageState{ImagePending{}} : PageImageState{ImageNone{}});
}

}  // namespace

std::optional<CombinePreviewView> combine_preview_state(const combine::CombineState& state) {
    const auto shown = combine::previewed_page(state);
    if (!shown)
        return std::nullopt;
    const combine::ThumbnailSource source{shown->entry->bytes.get(), shown->entry->revision,
                                          shown->page};
    // Only the view's own page number is 1-based: for the first page it says 1, while the "Ready"
    // text beside it says page 0.
    return CombinePreviewView{shown->entry->name, shown->page + 1,
                              picture_state(state.thumbnails, combine::kPreviewKey, source)};
}

std::vector<std::size_t> combine_expanded_items(const combine::CombineState& state) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        if (state.expanded.contains(state.files[i].id))
            positions.push_back(i);
    }
    return positions;
}

std::vector<RenderStateText> combine_thumbnail_states(const combine::CombineState& state) {
    std::vector<RenderStateText> states;
    for (const combine::CombineEntry& entry : state.files) {
        // The range is parsed on every call because the entries are const here, and
        // `cached_selection` would have to write to them.
        const auto pages = page_range::parse_selection(entry);
        if (!pages || pages->empty()) {
            states.emplace_back(debug_print(PageImageState{ImageNone{}}));
        } else {
            // First in selection order, not the lowest: page indices {4, 1} give 4.
            const std::uint64_t first = pages->front();
            states.emplace_back(picture_state(state.thumbnails,
                                              combine::ThumbnailKey{entry.file_key, first},
                                              {entry.bytes.get(), entry.revision, first}));
        }
    }
    return states;
}

}  // namespace folionix::ui::control
