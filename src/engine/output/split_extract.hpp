#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/save_options.hpp"
#include "engine/error.hpp"
#include "engine/session/engine.hpp"
#include "organize/split_points.hpp"

namespace folionix::engine {

// One file of a split: its pages of the source (1-based, inclusive) and the new document.
struct SplitPart {
    std::uint64_t first_page = 0;
    std::uint64_t last_page = 0;
    cos::SharedBuffer bytes;
};

// The parts of a split made one range at a time, so a caller can write each before the next is
// made. A part that cannot be made or read back stops the walk: nothing more is yielded and
// `error` holds why.
struct SplitParts {
    std::vector<organize::PageRange> ranges;
    std::size_t next_range = 0;
    std::shared_ptr<const cos::Document> document;
    cos::SaveOptions options;
    ReadableCheck renderer;
    std::optional<Error> error;

    std::optional<SplitPart> next();
};

// The document cut into standalone documents, one per range of the rule, in page order.
Result<std::vector<SplitPart>> split_document(Engine& engine, std::uint64_t id,
                                              const organize::SplitRule& rule);
// The document cut so that each part's pages, saved one by one, add up to at most `limit`
// bytes (a part always takes at least one page).
Result<std::vector<SplitPart>> split_by_size(Engine& engine, std::uint64_t id, std::uint64_t limit);
// A new standalone document of the given 0-based pages, in the given order.
Result<cos::SharedBuffer> extract_pages(Engine& engine, std::uint64_t id,
                                        const std::vector<std::uint64_t>& pages);

}  // namespace folionix::engine
