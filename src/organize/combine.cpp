/*
 * Builds one new document out of pages chosen from several others. combine_documents groups its
 * inputs by document_key, has a Combiner copy each group in one append, and then rewrites the page
 * tree in input order. A Combiner can also be used directly: appends add pages at the end and
 * gather outlines, embedded files, field renames and output intents, and one finishing call writes
 * what is held back. Finishing moves the target document out, so it must come last.
 */
#include "organize/combine.hpp"

#include "base/try.hpp"
#include "cos/bulk_reading.hpp"
#include "organize/dedupe.hpp"
#include "organize/embedded_files.hpp"
#include "organize/outline_carry.hpp"
#include "organize/output_intents.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::import {

namespace {

// The name and document come from the first input with the key; later inputs add only positions.
// After the append, new_pages is expected to run parallel to positions.
struct CombineGroup {
    std::uint64_t document_key = 0;
    std::vector<std::uint64_t> positions;  // of all its inputs, in input order
    std::string name;
    std::shared_ptr<const cos::Document> document;
    std::vector<cos::ObjectId> new_pages;
};

// One input's share of its group's pages. Inputs A[0,1], B[0], A[4] give group A the positions 0,
// 1, 4 and the slices (0,0,2), (1,0,1), (0,2,1), which read back as A0, A1, B0, A4.
struct PageSlice {
    std::size_t group = 0;
    std::size_t offset = 0;
    std::size_t count = 0;
};

}  // namespace

Result<CombineResult> combine_documents(const std::vector<CombineInput>& inputs,
                                        bool keep_field_names) {
    std::vector<CombineGroup> groups;
    std::vector<PageSlice> slices;
    for (const CombineInput& input : inputs) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const CombineGroup& g) {
            return g.document_key == input.document_key;
        });
        if (group == groups.end()) {
            groups.push_back(CombineGroup{input.document_key, {}, input.name, input.document, {}});
            // The push may have moved the vector's storage, so the iterator is taken again.
            group = groups.end() - 1;
        }
        const std::uint64_t count = FOLIONIX_TRY(collect_page_ids(*input.document)).size();
        std::vector<std::uint64_t> positions;
        if (input.pages) {
            // Positions count from 0, and this check runs for all inputs before anything is
            // copied.
            for (const std::uint64_t p : *input.pages)
                if (p >= count)
                    return std::unexpected(Error::page_out_of_range(p));
            positions = *input.pages;
        } else {
            for (std::uint64_t p = 0; p < count; ++p)
                positions.push_back(p);
        }
        // The offset is the group's size before this input's positions are added, so the slice
        // must be recorded first.
        slices.push_back(PageSlice{static_cast<std::size_t>(group - groups.begin()),
                                   group->positions.size(), positions.size()});
        group->positions.insert(group->positions.end(), positions.begin(), positions.end());
    }

    Combiner combiner(keep_field_names);
    for (CombineGroup& group : groups) {
        FOLIONIX_TRY_VOID(combiner.append_document(group.name, group.document, group.positions));
        // Fetched right after the append, because the next one clears the list.
        group.new_pages = combiner.last_inserted();
    }

    // Inputs sharing a document were copied in one go; the pages go back into input order.
    std::vector<PageEntry> order;
    for (const PageSlice& slice : slices) {
        const std::vector<cos::ObjectId>& ids = groups[slice.group].new_pages;
        if (slice.offset + slice.count > ids.size())
            continue;
        for (std::size_t i = 0; i < slice.count; ++i)
            order.push_back(PageEntry{ids[slice.offset + i], {}});
    }
    FOLIONIX_TRY_VOID(write_page_tree(combiner.target(), order));
    return std::move(combiner).finish_with_renames();
}

}  // namespace folionix::organize::import

namespace folionix::organize {

Combiner::Combiner(bool skip_field_renaming)
    : target_(cos::Document::new_document()), skip_field_renaming_(skip_field_renaming) {}

Result<void> Combiner::append_document(std::string title,
                                       std::shared_ptr<const cos::Document> source,
                                       std::optional<std::vector<std::uint64_t>> pages) {
    // Cleared first, so a failed append does not leave the previous call's pages here.
    last_inserted_.clear();
    const std::uint64_t count = FOLIONIX_TRY(collect_page_ids(*source)).size();
    std::vector<std::uint64_t> indices;
    if (pages) {
        for (const std::uint64_t p : *pages) {
            if (p >= count)
                return std::unexpected(Error::page_out_of_range(p));
        }
        indices = std::move(*pages);
    } else {
        for (std::uint64_t p = 0; p < count; ++p)
            indices.push_back(p);
    }
    // The current page count is the insertion index: with 3 pages in the target, the new ones
    // start at index 3.
    const std::uint64_t at = FOLIONIX_TRY(collect_page_ids(target_)).size();
    import::ImportedPages imported =
        FOLIONIX_TRY(import::import_pages(target_, source, indices, at, skip_field_renaming_));
    renamed_fields_.insert(renamed_fields_.end(), imported.field_renames.begin(),
                           imported.field_renames.end());
    // An empty selection has no first page for an outline to lead to. Its embedded files and
    // output intents are still taken into account below.
    if (!imported.new_pages.empty()) {
        sources_.push_back(CombinedSource{std::move(title),
                                          import::read_source_outline(source, imported.page_map),
                                          imported.new_pages.front()});
    }
    FOLIONIX_TRY_VOID(import::collect_embedded_files(target_, source, embedded_files_));

    OutputIntentInfo identification = read_output_intents(*source);
    // The first source sets the identification the others are compared with. One that differs
    // clears conditions_agree_ for good, and no output intents are then copied at the end.
    if (!identification_) {
        if (identification.raw_intents) {
            // A copy: the caller may change its document before finishing, and the intents
            // copied at the end must be the ones this source had when it was appended.
            first_source_ = std::make_shared<const cos::Document>(source->clone());
            first_object_map_ = std::move(imported.object_map);
        }
        identification_ = std::move(identification);
    } else if (!OutputIntentInfo::eq(*identification_, identification)) {
        conditions_agree_ = false;
    }
    // Moved last, because the outline source above still reads the first new page.
    last_inserted_ = std::move(imported.new_pages);
    return {};
}

// The order matters: output intents are copied before the object list is taken, so their objects
// take part in the merging. The outline and embedded files are written afterwards, so their new
// objects are not in that list.
Result<import::CombineResult> Combiner::finish_with_renames() && {
    if (identification_ && conditions_agree_) {
        FOLIONIX_TRY_VOID(
            copy_output_intents(target_, first_source_, *identification_, first_object_map_));
    }
    std::vector<cos::ObjectId> everything;
    for (const std::uint32_t number : cos::object_numbers(target_))
        everything.push_back(cos::ObjectId{number, target_.generation_of(number)});
    dedupe::merge_duplicate_objects(target_, everything, false);
    if (!sources_.empty())
        FOLIONIX_TRY_VOID(import::write_combined_outline(target_, sources_));
    FOLIONIX_TRY_VOID(import::write_embedded_files(target_, std::move(embedded_files_)));
    return import::CombineResult{std::move(target_), std::move(renamed_fields_)};
}

// Drops the list of renamed fields; a caller that needs it must use finish_with_renames instead.
Result<cos::Document> Combiner::finish() && {
    import::CombineResult result = FOLIONIX_TRY(std::move(*this).finish_with_renames());
    return std::move(result.document);
}

}  // namespace folionix::organize
