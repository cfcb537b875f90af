#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cos/document.hpp"

namespace folionix::edit {
struct TextBlock;
}

namespace folionix::engine {

// The paragraphs of the one page of a document asked for last, with the state they were read
// in. Held by the document's record, so it goes with the document; copies of the record share
// it, and the state check keeps one copy from reading another's paragraphs.
struct TextBlockCache {
    std::mutex mutex;
    std::optional<std::uint64_t> page;
    cos::DocumentStamp stamp;
    std::shared_ptr<const std::vector<edit::TextBlock>> blocks;
};

}  // namespace folionix::engine
