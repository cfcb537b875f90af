#include "organize/extract.hpp"

#include "base/try.hpp"
#include "organize/document_properties.hpp"
#include "organize/import_pages.hpp"
#include "organize/info_entries.hpp"
#include "organize/output_intents.hpp"
#include "organize/xobject_pruning.hpp"

namespace folionix::organize {

Result<cos::Document> extract_pages_to_document(std::shared_ptr<const cos::Document> source,
                                                const std::vector<std::uint64_t>& pages) {
    cos::Document target = cos::Document::new_document();
    // Field names are kept: the new document has no fields they could clash with.
    const import::ImportedPages imported =
        FOLIONIX_TRY(import::import_pages(target, source, pages, 0, true));
    for (std::string_view key : EXTRACTED_INFO_KEYS) {
        auto text = info_string(*source, key);
        if (!text)
            continue;
        // Stored the way the properties editor stores it: trimmed, and kept in step with a
        // metadata packet should the new document have one.
        FOLIONIX_TRY_VOID(set_document_property(target, key, *text));
    }
    const OutputIntentInfo intents = read_output_intents(*source);
    FOLIONIX_TRY_VOID(copy_output_intents(target, source, intents, imported.object_map));
    FOLIONIX_TRY_VOID(prune_unused_xobjects(target));
    return target;
}

}  // namespace folionix::organize
