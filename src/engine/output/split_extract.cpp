#include "engine/output/split_extract.hpp"

#include <memory>

#include "base/try.hpp"
#include "cos/save_options.hpp"
#include "engine/output/organize_error.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/other_pdf.hpp"
#include "organize/extract.hpp"
#include "organize/page_tree.hpp"

namespace folionix::engine {

namespace {

constexpr std::uint32_t kModifyBit = 0x8;
constexpr std::uint32_t kAssembleBit = 0x400;

// The document of `id` as it now stands, once the session's checks allow `action` on it.
Result<std::shared_ptr<const cos::Document>> source_for(const Engine& engine, std::uint64_t id,
                                                        const char* action) {
    const OpenDocument* doc = engine.find(id);
    if (!doc)
        return std::unexpected(Error::no_such_document());
    if (!doc->document) {
        return std::unexpected(Error::not_editable(doc->not_editable_reason.value_or("")));
    }
    if (const auto& handler = doc->document->read_handler) {
        const crypt::Permissions permissions = handler->permissions();
        const auto bits = static_cast<std::uint32_t>(permissions.bits);
        if (!permissions.owner && (bits & (kModifyBit | kAssembleBit)) == 0) {
            return std::unexpected(Error::not_permitted(action));
        }
    }
    // A clone shares the file bytes and caches, so this costs the change map only.
    return std::make_shared<const cos::Document>(doc->document->clone());
}

// The pages as a new document, written as a complete file and read back; by the page renderer
// too when `renderer` is given (bytes only measured need not be).
Result<cos::SharedBuffer> written_extract(const std::shared_ptr<const cos::Document>& source,
                                          const std::vector<std::uint64_t>& pages,
                                          const cos::SaveOptions& options,
                                          const ReadableCheck& renderer) {
    auto extracted = organize::extract_pages_to_document(source, pages);
    if (!extracted)
        return std::unexpected(organize_error(extracted.error()));
    return open_other_pdf(*extracted, options, renderer);
}

// The parts of one split are written in the same second from the same document: the first
// page of each goes into its identifier seed so that no two parts share a file identifier.
cos::SaveOptions part_options(cos::SaveOptions options, std::uint64_t first_page) {
    options.id_seed ^= (first_page + 1) * 0x9E37'79B9'7F4A'7C15;
    return options;
}

Result<std::vector<SplitPart>> split_source(const std::shared_ptr<const cos::Document>& source,
                                            const organize::SplitRule& rule,
                                            const cos::SaveOptions& options,
                                            const ReadableCheck& renderer) {
    auto count = organize::page_count(*source);
    if (!count)
        return std::unexpected(organize_error(count.error()));
    SplitParts parts{organize::split_points(*count, rule), 0, source, options, renderer, std::nullopt};
    std::vector<SplitPart> made;
    while (std::optional<SplitPart> part = parts.next())
        made.push_back(std::move(*part));
    if (parts.error)
        return std::unexpected(std::move(*parts.error));
    return made;
}

}  // namespace

std::optional<SplitPart> SplitParts::next() {
    if (error || next_range >= ranges.size())
        return std::nullopt;
    const organize::PageRange range = ranges[next_range++];
    std::vector<std::uint64_t> pages;
    for (std::uint64_t p = range.start; p < range.end; ++p)
        pages.push_back(p);
    auto bytes = written_extract(document, pages, part_options(options, range.start), renderer);
    if (!bytes) {
        error = std::move(bytes.error());
        return std::nullopt;
    }
    return SplitPart{range.start + 1, range.end, std::move(*bytes)};
}

Result<std::vector<SplitPart>> split_document(Engine& engine, std::uint64_t id,
                                              const organize::SplitRule& rule) {
    auto source = FOLIONIX_TRY(source_for(engine, id, "splitting the document"));
    return split_source(source, rule, document_save_options(engine.clock, id),
                        engine.readable_check);
}

Result<std::vector<SplitPart>> split_by_size(Engine& engine, std::uint64_t id,
                                             std::uint64_t limit) {
    auto source = FOLIONIX_TRY(source_for(engine, id, "splitting the document"));
    const cos::SaveOptions options = document_save_options(engine.clock, id);
    auto count = organize::page_count(*source);
    if (!count)
        return std::unexpected(organize_error(count.error()));
    std::vector<std::uint64_t> starts;
    std::uint64_t total = 0;
    for (std::uint64_t page = 0; page < *count; ++page) {
        const cos::SharedBuffer alone = FOLIONIX_TRY(written_extract(source, {page}, options, {}));
        const std::uint64_t size = alone->size();
        if (total != 0 && (size > limit || total > limit - size)) {
            starts.push_back(page);
            total = 0;
        }
        // Saturating: the running total only ever meets the limit.
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    return split_source(source, organize::SplitRule::at(std::move(starts)), options,
                        engine.readable_check);
}

Result<cos::SharedBuffer> extract_pages(Engine& engine, std::uint64_t id,
                                        const std::vector<std::uint64_t>& pages) {
    auto source = FOLIONIX_TRY(source_for(engine, id, "extracting pages"));
    return written_extract(source, pages, document_save_options(engine.clock, id),
                           engine.readable_check);
}

}  // namespace folionix::engine
