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

struct CombineGroup {
    std::uint64_t document_key = 0;
    std::vector<std::uint64_t> positions;  // of all its inputs, in input order
    std::string name;
    std::shared_ptr<const cos::Document> document;
    std::vector<cos::ObjectId> new_pages;
};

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
            group = groups.end() - 1;
        }
        const std::uint64_t count = FOLIONIX_TRY(collect_page_ids(*input.document)).size();
        std::vector<std::uint64_t> positions;
        if (input.pages) {
            for (const std::uint64_t p : *input.pages)
                if (p >= count)
                    return std::unexpected(Error::page_out_of_range(p));
            positions = *input.pages;
        } else {
            for (std::uint64_t p = 0; p < count; ++p)
                positions.push_back(p);
        }
        slices.push_back(PageSlice{static_cast<std::size_t>(group - groups.begin()),
                                   group->positions.size(), positions.size()});
        group->positions.insert(group->positions.end(), positions.begin(), positions.end());
    }

    CombineResult result{cos::Document::new_document(), {}};
    cos::Document& target = result.document;
    std::vector<SourceOutline> outlines;
    std::vector<NameTreeEntry> attachments;
    std::optional<OutputIntentInfo> first_intents;
    std::shared_ptr<const cos::Document> first_document;
    ObjectIdMap first_object_map;
    bool sources_agree = true;
    for (CombineGroup& group : groups) {
        const std::uint64_t at = FOLIONIX_TRY(collect_page_ids(target)).size();
        ImportedPages imported = FOLIONIX_TRY(
            import_pages(target, group.document, group.positions, at, keep_field_names));
        group.new_pages = imported.new_pages;
        result.field_renames.insert(result.field_renames.end(), imported.field_renames.begin(),
                                    imported.field_renames.end());
        if (!imported.new_pages.empty()) {
            outlines.push_back(SourceOutline{group.name,
                                             read_source_outline(group.document, imported.page_map),
                                             imported.new_pages.front()});
        }
        FOLIONIX_TRY_VOID(collect_embedded_files(target, group.document, attachments));
        OutputIntentInfo intents = read_output_intents(*group.document);
        if (!first_intents) {
            first_intents = std::move(intents);
            first_document = group.document;
            first_object_map = std::move(imported.object_map);
        } else if (!OutputIntentInfo::eq(*first_intents, intents)) {
            sources_agree = false;
        }
    }

    std::vector<PageEntry> order;
    for (const PageSlice& slice : slices) {
        const std::vector<cos::ObjectId>& ids = groups[slice.group].new_pages;
        if (slice.offset + slice.count > ids.size())
            continue;
        for (std::size_t i = 0; i < slice.count; ++i)
            order.push_back(PageEntry{ids[slice.offset + i], {}});
    }
    FOLIONIX_TRY_VOID(write_page_tree(target, order));
    if (first_intents && sources_agree)
        FOLIONIX_TRY_VOID(
            copy_output_intents(target, first_document, *first_intents, first_object_map));
    std::vector<cos::ObjectId> everything;
    for (const std::uint32_t number : cos::object_numbers(target))
        everything.push_back(cos::ObjectId{number, target.generation_of(number)});
    dedupe::merge_duplicate_objects(target, everything, false);
    FOLIONIX_TRY_VOID(write_combined_outline(target, outlines));
    FOLIONIX_TRY_VOID(write_embedded_files(target, std::move(attachments)));
    return result;
}

}  // namespace folionix::organize::import
