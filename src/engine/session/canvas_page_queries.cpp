#include "engine/session/canvas_page_queries.hpp"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "edit/objects/image_placements.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "engine/document/largest_image.hpp"

namespace folionix::engine {
namespace {

using SharedBlocks = std::shared_ptr<const std::vector<edit::TextBlock>>;

struct BlockCacheEntry {
    cos::DocumentStamp stamp;
    std::uint64_t page = 0;
    SharedBlocks blocks;
};

// One entry per open document, by session id. A closed document's entry lingers until its id
// is reused or the table is trimmed; it holds one page's paragraphs.
struct BlockCache {
    std::mutex mutex;
    std::map<std::uint64_t, BlockCacheEntry> entries;
};
constexpr std::size_t kCachedDocuments = 32;

BlockCache& block_cache() {
    static BlockCache cache;
    return cache;
}

std::atomic<std::uint64_t> block_computations{0};

}  // namespace

std::vector<edit::TextRun> page_text_lines(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document) return {};
    // The first pass may rewrite the page's content, so it runs on a scratch copy.
    cos::Document scratch = doc.document->clone();
    if (!edit::prepare_page_text(scratch, page)) return {};
    auto runs = edit::collect_text_runs(scratch, page);
    return runs ? std::move(*runs) : std::vector<edit::TextRun>{};
}

std::vector<edit::TextBlock> page_text_blocks(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document) return {};
    const cos::Document& document = *doc.document;
    BlockCache& cache = block_cache();
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.entries.find(doc.id);
        if (found != cache.entries.end() && found->second.page == page &&
            document.matches(found->second.stamp)) {
            return *found->second.blocks;
        }
    }
    // Worked out outside the lock: a slow page never holds up other readers.
    ++block_computations;
    auto blocks = edit::page_text_blocks(document, page);
    if (!blocks) return {};
    auto shared = std::make_shared<const std::vector<edit::TextBlock>>(std::move(*blocks));
    {
        std::lock_guard lock(cache.mutex);
        if (cache.entries.size() >= kCachedDocuments && !cache.entries.contains(doc.id)) {
            cache.entries.erase(cache.entries.begin());
        }
        cache.entries[doc.id] = BlockCacheEntry{document.stamp(), page, shared};
    }
    return *shared;
}

std::uint64_t page_text_block_computations() {
    return block_computations.load();
}

std::optional<std::size_t> object_at(const OpenDocument& doc, std::uint64_t page, geom::Point at) {
    if (!doc.document) return std::nullopt;
    auto placements = edit::image_placements(*doc.document, page);
    if (!placements) return std::nullopt;
    for (std::size_t i = placements->size(); i-- > 0;) {
        const edit::ImagePlacement& p = (*placements)[i];
        const geom::Rect& b = p.bounds;
        if (at.x < b.x0 || at.x > b.x1 || at.y < b.y0 || at.y > b.y1) continue;
        if (!p.object) continue;
        // Grouped artwork counts only when a picture lies somewhere inside it.
        if (!p.form || largest_image_in_artwork(*doc.document, *p.object)) return i;
    }
    return std::nullopt;
}

}  // namespace folionix::engine
