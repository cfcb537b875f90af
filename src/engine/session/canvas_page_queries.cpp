#include "engine/session/canvas_page_queries.hpp"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "edit/objects/image_placements.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "engine/document/largest_image.hpp"

namespace folionix::engine {
namespace {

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
    TextBlockCache& cache = doc.text_block_cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.blocks && cache.page == page && document.matches(cache.stamp))
            return *cache.blocks;
    }
    // Worked out outside the lock: a slow page never holds up other readers.
    ++block_computations;
    auto blocks = edit::page_text_blocks(document, page);
    if (!blocks) return {};
    auto shared = std::make_shared<const std::vector<edit::TextBlock>>(std::move(*blocks));
    {
        std::lock_guard lock(cache.mutex);
        cache.page = page;
        cache.stamp = document.stamp();
        cache.blocks = shared;
    }
    return *shared;
}

std::expected<edit::TextBlockForEditing, std::string> text_block_at(
    const OpenDocument& doc, std::uint64_t page, std::uint64_t block, std::string_view expected,
    const edit::TextBlockOptions& options) {
    if (!doc.document) return std::unexpected("the document can't be read");
    try {
        // The page's lines as the paragraph editor reads them; a page that gives none is read
        // again by the editor itself, which says why (a page past the last, damaged content).
        std::vector<edit::TextRun> runs = page_text_lines(doc, page);
        auto found = runs.empty()
                         ? edit::text_block_at(*doc.document, page, block, expected, options)
                         : edit::text_block_at(*doc.document, page, std::move(runs), block,
                                               expected, options);
        if (!found) return std::unexpected(found.error().to_string());
        return std::move(*found);
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    } catch (...) {
        return std::unexpected(std::string("unknown error"));
    }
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
