#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::import {

// One form field renamed so that its name does not clash with a field of the target.
struct FieldRename {
    std::string old_name;
    std::string new_name;
};

struct ImportedPages {
    std::vector<cos::ObjectId> new_pages;  // one per requested index, in request order
    std::vector<FieldRename> field_renames;
    ObjectIdMap page_map;    // source page -> its first copy
    ObjectIdMap object_map;  // every other object copied
};

// Ancestors above a page that are read for their resources.
inline constexpr std::size_t MAX_RESOURCE_ANCESTORS = 256;

// Copies pages of `source` (in the order of `page_indices`, repeats allowed) into `target`
// before page `position`, each page self-contained, with its annotations, fields and layers.
// Unless `keep_field_names`, copied fields whose names the target already uses are renamed.
Result<ImportedPages> import_pages(cos::Document& target,
                                   std::shared_ptr<const cos::Document> source,
                                   const std::vector<std::uint64_t>& page_indices,
                                   std::uint64_t position, bool keep_field_names);

// Adds copied root form fields to the target catalog's /AcroForm /Fields.
Result<void> add_root_fields(cos::Document& target, const std::vector<cos::ObjectId>& fields);

}  // namespace folionix::organize::import
